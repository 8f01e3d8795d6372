# What would make a release contradict itself stops it when configuring,
# before anything is built, and says what: no maintainer (the project names
# no one itself), a shared build, a version without its changelog entry,
# changes not committed. Configuring the tests with a Python that has
# pytest but no Hypothesis stops too, saying what is missing. Each is tried
# on a clone of the source's commit; outside a git checkout (a source
# tarball) there is none, and the test is skipped.
# Usage: bash configure_refusals.bash SOURCE PYTHON SCRATCH
set -euo pipefail
source="$1" python="$2" scratch="$3"
if ! git -C "$source" rev-parse --verify -q HEAD >/dev/null; then
    echo "$source is not a git checkout: nothing to clone"
    exit 77
fi
source "$source/packaging/checks.bash"
rm -rf "$scratch"
mkdir -p "$scratch"
export POWER_STOP_LOGS="$scratch"
clone="$scratch/clone"
git clone -q "$source" "$clone"
# configure FOLDER OPTIONS...: the clone's release, configured without its
# tests (which change nothing here) into FOLDER.
configure() {
    local folder="$1"
    shift
    cmake -S "$clone" --preset linux-x86_64 -B "$scratch/$folder" -DPOWER_BUILD_TESTS=OFF "$@"
}

without_maintainer() { (unset DEBFULLNAME DEBEMAIL && "$@"); }
expect_stop no-maintainer "need a maintainer" without_maintainer configure no-maintainer
# A maintainer that a tool reading the packages' fields would run or
# expand, or that is no name and address.
maintainers=('%(touch CANARY) <ci@power.invalid>' '$(touch CANARY) <ci@power.invalid>'
    '`touch CANARY` <ci@power.invalid>' $'power\nPackager: x <ci@power.invalid>' 'power')
for at in "${!maintainers[@]}"; do
    expect_stop "maintainer-$at" "not a plain \"Name <address>\"" \
        configure "maintainer-$at" -DPOWER_MAINTAINER="${maintainers[$at]}"
done
# A placeholder maintainer from here on: .invalid is no real domain.
export DEBFULLNAME="power tests" DEBEMAIL="tests@power.invalid"
expect_stop shared-release "POWER_STATIC=ON" configure shared-release -DPOWER_STATIC=OFF

sed -i 's/^    VERSION [0-9.]*$/    VERSION 99.0.0/' "$clone/CMakeLists.txt"
expect_stop no-changelog-entry "add the entry \"## 99.0.0 - YYYY-MM-DD\"" \
    configure no-changelog-entry
git -C "$clone" checkout -q CMakeLists.txt
echo "# a change" >>"$clone/README.md"
expect_stop uncommitted "commit or stash them" configure uncommitted
git -C "$clone" checkout -q README.md

# Hypothesis hidden behind a package that cannot be imported.
hidden="$scratch/no-hypothesis"
mkdir -p "$hidden/hypothesis"
echo 'raise ImportError("hidden")' >"$hidden/hypothesis/__init__.py"
printf '#!/bin/sh\nPYTHONPATH="%s" exec "%s" "$@"\n' "$hidden" "$python" >"$hidden/python3"
chmod +x "$hidden/python3"
expect_stop no-hypothesis "(lacks hypothesis)" \
    cmake -S "$clone" -B "$hidden/build" -DPOWER_BUILD_TESTS=ON -DPOWER_PYTHON="$hidden/python3"
