// Writes a Model as a binary glTF 2.0 file: a root node (named after the model, its extras
// carrying the car's parameters) whose children are one node per part and the empty marker
// nodes. Used by the generator's main; reports failures as a message, never throws.
#pragma once

#include <string>
#include <vector>

#include "model.h"

namespace ardeno::cargen {

std::vector<uint8_t> EncodeGlb(const Model& model);
// Returns an empty string on success, otherwise the error message.
std::string WriteGlb(const Model& model, const std::string& path);

}  // namespace ardeno::cargen
