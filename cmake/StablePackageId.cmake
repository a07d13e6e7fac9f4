# Run after the browser build links (cmake -DSCRIPT=<index.js> -DDATA=<index.data> -P ...):
# emscripten's packager names the data file with a random id, so the script would differ from
# build to build; the id becomes one made from the data file's hash, new with every new data.
file(READ ${SCRIPT} script)
file(SHA256 ${DATA} hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*" "\\1-\\2-\\3-\\4-\\5" id ${hash})
string(REGEX REPLACE "\"package_uuid\": *\"[^\"]*\"" "\"package_uuid\":\"${id}\"" stable "${script}")
if(NOT stable STREQUAL script)
  file(WRITE ${SCRIPT} "${stable}")
endif()
