// Files that outlive the page: a folder of the in-memory file system kept in the browser's
// IndexedDB. Opening it loads what an earlier visit stored; from then on every write or deletion
// in it is flushed to IndexedDB as soon as the program hands control back to the browser (at the
// end of the frame, so never in the middle of a SQLite transaction). A failed flush is one error
// line in the log, once a run, and marks the installed store unkept (the notice on screen).
#pragma once

#include <string>

namespace ardeno::web {

// Mounts and loads the folder; false, with the browser's reason in *error, when the browser keeps
// no such storage (private mode, storage turned off or full).
bool OpenStoredFolder(const std::string& folder, std::string* error);
// Returns once every write made so far is in IndexedDB (at once when no folder is open).
void WaitForStoredFlushes();

}  // namespace ardeno::web
