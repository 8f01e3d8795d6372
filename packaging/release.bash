# Sourced by the scripts that make and check a release: what a release is
# made of, each fact read from one place.
power_packaging="$(dirname "${BASH_SOURCE[0]}")"

# platforms: the rows of packaging/platforms, its comments and blank lines
# left out, each as NAME COMPILER TUPLE DEB RPM CPU OCI ARCH QEMU_CPU (that
# file says what each is).
platforms() { grep -v -e '^#' -e '^$' "$power_packaging/platforms"; }

# platform NAME: the row of the Linux platform NAME; fails when there is none.
platform() { platforms | awk -v name="$1" '$1 == name { print; found = 1 } END { exit !found }'; }

# release_builds: every build a release is made from, one a line: each
# Linux platform's, linux-x86_64 first, then windows, wasi and web.
release_builds() {
    platforms | awk '{ print $1 }'
    printf '%s\n' windows wasi web
}

# named MAKER VERSION [DEB RPM CPU ARCH]: the names packaging/artifacts
# gives what MAKER makes for release VERSION, one a line, with the
# platform's columns; none with @RPM@ where RPM is "-".
named() {
    awk -v maker="$1" -v version="$2" -v deb="${3:--}" -v rpm="${4:--}" -v cpu="${5:--}" \
        -v arch="${6:--}" '
        !/^#/ && NF == 2 && $1 == maker && !(index($2, "@RPM@") && rpm == "-") {
            name = $2
            gsub(/@VERSION@/, version, name); gsub(/@DEB@/, deb, name); gsub(/@RPM@/, rpm, name)
            gsub(/@CPU@/, cpu, name); gsub(/@ARCH@/, arch, name)
            print name
        }' "$power_packaging/artifacts"
}

# artifacts VERSION BUILD: the files of release VERSION that build-BUILD
# makes, one a line, as packaging/artifacts names them. Each Linux build
# makes its .deb, its binary tarball and, where rpm has a name for its CPU,
# its .rpm; linux-x86_64 also the source tarball (each Linux build makes
# the same one).
artifacts() {
    local deb rpm cpu arch
    case "$2" in
        windows | wasi | web) named "$2" "$1" ;;
        *)
            read -r _ _ _ deb rpm cpu _ arch _ < <(platform "$2") || return 1
            named "$2" "$1" "$deb" "$rpm" "$cpu" "$arch"
            named linux "$1" "$deb" "$rpm" "$cpu" "$arch"
            ;;
    esac
}

# artifact VERSION BUILD SUFFIX: the one file of those that ends in SUFFIX.
artifact() { artifacts "$1" "$2" | grep -e "${3//./\\.}\$"; }

# binary_tarball VERSION BUILD: the static binary's tarball among the
# artifacts of the Linux build BUILD, which the image and the Arch Linux
# package are made from.
binary_tarball() { artifacts "$1" "$2" | grep -e '-linux-.*\.tar\.gz$'; }

# rpm_body RPM: the .rpm's header and payload, without the lead and the
# signature header before them, which signing rewrites (rpmsign --delsign
# does not give back the unsigned bytes): the lead is 96 bytes, the
# signature header 16 bytes, 16 an entry and its data, padded to 8.
rpm_body() {
    local entries data size
    entries="$(od -An -tu4 --endian=big -j 104 -N 4 "$1" | tr -d ' ')"
    data="$(od -An -tu4 --endian=big -j 108 -N 4 "$1" | tr -d ' ')"
    size=$(((16 + 16 * entries + data + 7) / 8 * 8))
    tail -c +$((96 + size + 1)) "$1"
}

# image_archive VERSION: the container image of release VERSION, every Linux
# platform's, that make-dist makes from their tarballs (packaging/make-image).
image_archive() { named image "$1"; }

# image_tags VERSION: the tags the image of release VERSION is pushed as,
# one a line: the version, then its MAJOR.MINOR and latest, which move to
# each new release. Each has its own signatures (packaging/sign-dist).
image_tags() { printf '%s\n' "$1" "${1%.*}" latest; }

# image_index ARCHIVE: the digest of the index that the image archive
# ARCHIVE names, the one a registry serves for each of its tags; fails,
# printing nothing, when the archive names none.
image_index() {
    local digest
    digest="$(tar -xOf "$1" index.json 2>/dev/null | jq -r '.manifests[0].digest' 2>/dev/null)" &&
        [[ "$digest" =~ ^sha256:[0-9a-f]{64}$ ]] && echo "$digest"
}

# arch_package VERSION ARCH: the Arch Linux package of release VERSION for the
# Arch architecture ARCH (packaging/make-arch-package).
arch_package() { named arch "$1" - - - "$2"; }

# makepkg_in WORK [NAME=VALUE...]: Debian's makepkg, run in the folder WORK,
# which holds the PKGBUILD, its makepkg.conf and its sources, and gets
# build/ and out/, where the package goes; with nothing of the caller's
# environment but PATH and the NAMEs given (SOURCE_DATE_EPOCH among them,
# to date every file), and as nobody when run as root, since makepkg
# refuses root. A package's .BUILDINFO records where it was built: WORK is
# one fixed folder for each package. What makepkg says is said only when
# it fails.
makepkg_in() {
    local work="$1" as=()
    shift
    mkdir "$work/build" "$work/out"
    if ((EUID == 0)); then
        chown -R nobody:nogroup "$work"
        as=(runuser -u nobody --)
    fi
    (
        # The folders package() makes take their mode from it.
        umask 022
        cd "$work"
        "${as[@]}" env -i PATH="$PATH" LC_ALL=C.UTF-8 TZ=UTC HOME="$work" "$@" \
            BUILDDIR="$work/build" PKGDEST="$work/out" SRCDEST="$work" \
            makepkg --config "$work/makepkg.conf" --nodeps --noconfirm --noprogressbar
    ) >"$work/makepkg.log" 2>&1 || {
        cat "$work/makepkg.log" >&2
        return 1
    }
}

# emulator COMPILER QEMU_CPU: what runs a static program of the Linux
# platform with those columns of packaging/platforms here, one word a line:
# nothing for this machine's own compiler ("-"); else qemu-user from the
# PATH (Debian's qemu-user-static), named for the triple's CPU as qemu names
# it (i386 for i686, ppc64le for powerpc64le, as cmake/linux-cross.cmake
# names it for the tests), with -cpu QEMU_CPU where the platform names one.
emulator() {
    local cpu="${1%%-*}" qemu
    if [[ "$1" == - ]]; then
        return 0
    fi
    case "$cpu" in
        i?86) cpu=i386 ;;
        powerpc64le) cpu=ppc64le ;;
    esac
    qemu="$(command -v "qemu-$cpu-static")" || {
        echo "emulator: no qemu-$cpu-static on the PATH, for $1 (Debian's qemu-user-static)" >&2
        return 1
    }
    echo "$qemu"
    if [[ "$2" != - ]]; then
        printf '%s\n' -cpu "$2"
    fi
}

# wine_server: Wine's server, as cmake/Wine.cmake finds it (the PATH, then
# /usr/lib/wine: Debian's wine64), so that a check can end the one it
# started; fails when Wine is not installed.
wine_server() {
    PATH="$PATH:/usr/lib/wine" command -v wineserver || {
        echo "no wineserver: install Debian's wine64" >&2
        return 1
    }
}

# cached BUILD NAME: the value of NAME in the build folder BUILD's cache.
cached() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

# configured_version: the version that the x86-64 Linux build, which every
# release configures first, was configured as.
configured_version() { cached "$power_packaging/../build-linux-x86_64" CMAKE_PROJECT_VERSION; }

# dist_version DIST: the version of the release in the folder DIST, the
# newest of those its RELEASES lists.
dist_version() { head -n 1 -- "$1/RELEASES"; }

# release_epoch BUILD: the time, in seconds since 1970, that every file the
# build folder BUILD packs is dated.
release_epoch() {
    sed -n 's/^set(CPACK_POWER_SOURCE_DATE_EPOCH "\([0-9]*\)")$/\1/p' "$1/CPackConfig.cmake"
}

# dist_epoch DIST VERSION: the same time, read from the release folder
# DIST's files of VERSION: that of the first in its x86-64 binary tarball.
dist_epoch() {
    local time
    time="$(TZ=UTC tar --list --verbose --full-time -zf "$1/$(binary_tarball "$2" linux-x86_64)" |
        awk 'NR == 1 { print $4 " " $5 }')"
    date -u -d "$time" +%s
}

# changelog_versions [CHANGELOG]: the versions of CHANGELOG.md (or of the
# file given), one a line, newest first, as its headings name them.
changelog_versions() { sed -n 's/^## \([^ ]*\) - .*/\1/p' "${1:-CHANGELOG.md}"; }

# changelog_date [VERSION]: the day CHANGELOG.md dates VERSION (its newest,
# unless given), YYYY-MM-DD; nothing when it has no such entry.
changelog_date() {
    awk -v version="${1:-}" '/^## [^ ]+ - / && (version == "" || $2 == version) { print $4; exit }' \
        CHANGELOG.md
}

# changelog_entry VERSION: the text of CHANGELOG.md's entry for VERSION,
# its heading aside.
changelog_entry() {
    awk -v heading="## $1 " 'index($0, heading) == 1 { inside = 1; next }
        inside && /^## / { exit }
        inside { print }' CHANGELOG.md
}

# first_release [CHANGELOG]: the first version published at the release's
# address: POWER_FIRST_RELEASE, or else the changelog's oldest. Versions
# below it were published elsewhere, or never.
first_release() { echo "${POWER_FIRST_RELEASE:-$(changelog_versions "$@" | tail -n 1)}"; }

# sums_into FOLDER: FOLDER/SHA256SUMS lists the files of FOLDER named on
# the standard input, one a line, with their sums, in the C locale, so in
# the same order everywhere.
sums_into() {
    (
        cd "$1" || exit
        LC_ALL=C sort | LC_ALL=C xargs -d '\n' sha256sum -- >SHA256SUMS.new
        mv SHA256SUMS.new SHA256SUMS
    )
}
# keep_version DIST VERSION: DIST/VERSION/, the version's folder, where it
# stays when later releases are published, holds the files at the top of
# DIST (their lists aside), and only those, with its own SHA256SUMS of
# them. It carries no signature: the top's SHA256SUMS lists it
# (sum_release).
keep_version() {
    rm -rf "${1:?}/$2"
    mkdir "$1/$2"
    find "$1" -maxdepth 1 -type f ! -name 'SHA256SUMS*' -exec cp -- {} "$1/$2/" \;
    find "$1/$2" -type f ! -name 'SHA256SUMS*' -printf '%P\n' | sums_into "$1/$2"
}
# sum_release DIST: DIST/SHA256SUMS lists every file at the top of DIST but
# itself and its signature, and the list of each version's folder
# (VERSION/SHA256SUMS, for each version RELEASES names) and of the images'
# signatures (image-signatures/SHA256SUMS). One signature of it then
# covers everything a user or a later release takes from DIST: the
# repositories aside, which carry signed indexes of their own.
sum_release() {
    {
        find "$1" -maxdepth 1 -type f ! -name 'SHA256SUMS*' -printf '%P\n'
        sed 's|$|/SHA256SUMS|' "$1/RELEASES"
        if [[ -e "$1/image-signatures/SHA256SUMS" ]]; then
            echo image-signatures/SHA256SUMS
        fi
    } | sums_into "$1"
}
# keyring_packages VERSION: the key's packages of release VERSION
# (packaging/make-keyring-packages), one a line: the .deb, the .rpm, and
# the pacman package, which a release without Arch packages lacks.
keyring_packages() {
    printf '%s\n' "power-archive-keyring_$1_all.deb" "power-archive-keyring-$1-1.noarch.rpm" \
        "power-archive-keyring-$1-1-any.pkg.tar.zst"
}
