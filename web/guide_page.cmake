# SPDX-License-Identifier: MIT
# A teacher's guide of docs/ as a page beside the programs' pages, so that
# the index links to it from the disk as from a web server:
#
#   cmake -DMARKDOWN=markdown_py -DGUIDE=docs/guide.md -DLANG=en -DOUT=guide.html -P guide_page.cmake
execute_process(COMMAND ${MARKDOWN} -x tables -x fenced_code ${GUIDE}
                OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${MARKDOWN} could not read ${GUIDE}")
endif()
string(REGEX MATCH "<h1>([^<]*)</h1>" heading "${body}")
set(title "${CMAKE_MATCH_1}")
file(WRITE ${OUT} "<!doctype html>
<html lang=\"${LANG}\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<link rel=\"icon\" href=\"data:,\">
<title>${title}</title>
<style>
  body { margin: 0 auto; max-width: 50em; padding: 16px; font: 16px/1.4 sans-serif; }
  table { border-collapse: collapse; margin: 12px 0; }
  th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; vertical-align: top; }
  pre { background: #eee; padding: 8px; overflow-x: auto; }
</style>
</head>
<body>
${body}
</body>
</html>
")
