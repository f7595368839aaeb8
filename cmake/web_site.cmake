# Writes the web site's late content and service worker (cmake -P, after the page is linked):
# copies the late content (LATE: content paths separated by "|") from CONTENT to SITE/content/,
# lists it with its sizes in SITE/content-late.json, and writes SITE/sw.js from WORKER with the
# site's version (a hash of every file the site serves) and the list of those files.
# Usage: cmake -DCONTENT=DIR -DSITE=DIR -DLATE=a|b -DWORKER=FILE -P web_site.cmake
string(REPLACE "|" ";" late "${LATE}")
file(REMOVE_RECURSE ${SITE}/content)
foreach(path IN LISTS late)
  get_filename_component(parent ${path} DIRECTORY)
  file(COPY ${CONTENT}/${path} DESTINATION ${SITE}/content/${parent})
endforeach()

file(GLOB_RECURSE late_files RELATIVE ${SITE} ${SITE}/content/*)
list(SORT late_files)
set(entries "")
foreach(file IN LISTS late_files)
  file(SIZE ${SITE}/${file} size)
  string(REGEX REPLACE "^content/" "" path ${file})
  list(APPEND entries "{\"path\": \"${path}\", \"size\": ${size}}")
endforeach()
list(JOIN entries ",\n  " listed)
file(WRITE ${SITE}/content-late.json "{\"files\": [\n  ${listed}\n]}\n")

# The version: a hash of every served file's name and bytes, so any change makes a new one. The
# recogniser's worker and its trained pages are served too, so the AR scan also works offline.
set(served index.html ardeno-catalogue.js ardeno-catalogue.wasm ardeno-catalogue.data content-late.json
    ardeno-recogniser.js ardeno-recogniser.wasm pages.trained ${late_files})
set(digest "")
set(urls "\"./\"")
foreach(file IN LISTS served)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND digest "${file} ${hash}\n")
  string(APPEND urls ",\n  \"${file}\"")
endforeach()
string(SHA256 version "${digest}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
set(SITE_FILES "[\n  ${urls}\n]")
configure_file(${WORKER} ${SITE}/sw.js @ONLY)
