// The content the page does not preload: what the first screen does not show (the car models and
// the other screens' pictures) waits on the site beside the page and comes in through the page
// (index.html), which fetches it into the content folder in the background once the first frame
// is shown. The runtime waits for it before the first scene load that may need it.
#pragma once

#include <string>

namespace ardeno::web {

// Returns once the page has the late content in the content folder (its progress bar shows while
// this waits, the page running meanwhile); false with the page's reason when a fetch failed.
bool AwaitLateContent(std::string* error);

}  // namespace ardeno::web
