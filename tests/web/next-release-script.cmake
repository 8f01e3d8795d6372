# power.js of the next release, for the update tests: this one with a
# statement more, which survives minifying, so that its name changes.
#   cmake -DSCRIPT=web/power.js -DOUTPUT=.../power.js -P next-release-script.cmake
file(COPY_FILE ${SCRIPT} ${OUTPUT})
file(APPEND ${OUTPUT} "self.powerIsTheNextRelease = true;\n")
