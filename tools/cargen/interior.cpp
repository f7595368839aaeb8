// Cabin builder (placeholder until the cabin geometry lands).
#include "interior.h"

namespace ardeno::cargen {

Model BuildInterior(const CarSpec& spec) {
    Model m;
    m.rootName = spec.model + "_Interior";
    return m;
}

}  // namespace ardeno::cargen
