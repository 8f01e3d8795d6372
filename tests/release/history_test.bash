# Which earlier releases a new one takes over: packaging/fetch-release and
# packaging/check-history, given published releases made here of a few
# small signed files (no build), with a throwaway key of this test's own.
# A machine without GnuPG or jq skips it.
# Usage: bash history_test.bash SOURCE SCRATCH
set -euo pipefail
source="$1" scratch="$2"
for tool in gpg gpgv gpgconf jq; do
    if ! command -v "$tool" >/dev/null; then
        echo "no $tool here"
        exit 77
    fi
done
source "$source/packaging/gnupg.bash"
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'stop_agent "$scratch/power"; stop_agent "$scratch/other"' EXIT
throwaway_key "$scratch/power" "power <power@power.invalid>" 2>/dev/null
throwaway_key "$scratch/other" "other <other@power.invalid>" 2>/dev/null
fingerprint="$(GNUPGHOME="$scratch/power" key_fingerprint)"
GNUPGHOME="$scratch/power" gpg --batch --armor --export >"$scratch/power.asc"
sign() {  # sign KEY FILE: FILE.asc, KEY's detached signature of FILE
    GNUPGHOME="$scratch/$1" gpg --batch --yes --armor --detach-sign --output "$2.asc" "$2"
}

# version FOLDER VERSION...: FOLDER holds release VERSION, the first given,
# as it was released: its source tarball (a stand-in), with an image
# archive whose index.json names an index of its own when IMAGE (the
# environment) is set, RELEASES, naming the versions given, and SHA256SUMS
# of them all.
version() {
    local folder="$1" number="$2"
    mkdir -p "$folder"
    echo "power $number" >"$folder/power-$number.tar.gz"
    if [[ -n "${IMAGE:-}" ]]; then
        mkdir -p "$scratch/layout-$number"
        printf '{"manifests":[{"digest":"sha256:%s"}]}' "$(echo "$number" | sha256sum | cut -c 1-64)" \
            >"$scratch/layout-$number/index.json"
        tar -cf "$folder/power-$number-oci.tar" -C "$scratch/layout-$number" index.json
    fi
    printf '%s\n' "${@:2}" >"$folder/RELEASES"
    listed "$folder"
}
listed() {  # listed FOLDER: FOLDER/SHA256SUMS lists its files, as they are
    (cd "$1" && find . -maxdepth 1 -type f ! -name 'SHA256SUMS*' -printf '%P\n' | LC_ALL=C sort |
        xargs sha256sum -- >SHA256SUMS)
}
# seal SITE: the top of SITE is signed by KEY (the environment; power
# unless set), as a release signs it: its SHA256SUMS lists its files, each
# version's list and the images' list.
seal() {
    (cd "$1" && {
        find . -maxdepth 1 -type f ! -name 'SHA256SUMS*' -printf '%P\n'
        sed 's|$|/SHA256SUMS|' RELEASES
        if [[ -e image-signatures/SHA256SUMS ]]; then echo image-signatures/SHA256SUMS; fi
    } | LC_ALL=C sort | xargs sha256sum -- >SHA256SUMS)
    sign "${KEY:-power}" "$1/SHA256SUMS"
}
# image_signature SITE VERSION: the lookaside in SITE holds a signature of
# VERSION's image, listed in its SHA256SUMS; SITE is sealed again.
image_signature() {
    local lookaside="$1/image-signatures" digest
    digest="$(echo "$2" | sha256sum | cut -c 1-64)"
    mkdir -p "$lookaside/power@sha256=$digest"
    echo "signed $2" | GNUPGHOME="$scratch/power" gpg --batch --sign \
        >"$lookaside/power@sha256=$digest/signature-1"
    (cd "$lookaside" && find . -name 'signature-*' -printf '%P\n' | LC_ALL=C sort |
        xargs sha256sum -- >SHA256SUMS)
    seal "$1"
}
# site NAME NEWEST...: a published release, NAME, that holds the versions
# given, newest first, each in its folder as it was released then, the
# newest at the top too, sealed; the newest has an image when IMAGE is set.
site() {
    local folder="$scratch/sites/$1" at
    shift
    for ((at = $#; at > 0; at--)); do
        if ((at == 1)); then
            version "$folder/$1" "$@"
        else
            IMAGE="" version "$folder/${!at}" "${@:at}"
        fi
    done
    cp "$folder/$1"/* "$folder/"
    seal "$folder"
}
changelog() {  # changelog NAME VERSION...: a changelog of those entries
    for number in "${@:2}"; do
        printf '## %s - 2026-12-20\n\n- A change.\n\n' "$number"
    done >"$scratch/$1.md"
}

changelog three 1.2.0 1.1.0 1.0.0
changelog one 1.0.0
changelog not-above 1.0.1 1.1.0 1.0.0
site good 1.1.0 1.0.0
# power's own packages, the key's among them, are what a folder may hold.
for package in power_1.0.0_amd64.deb power-archive-keyring_1.0.0_all.deb \
    power-archive-keyring-1.0.0-1-any.pkg.tar.zst; do
    echo "a package" >"$scratch/sites/good/1.0.0/$package"
done
listed "$scratch/sites/good/1.0.0"
seal "$scratch/sites/good"
site dropped 1.1.0
# The same, but 1.1.0's folder holds 1.0.0's files, and the top lists them.
site swapped 1.1.0 1.0.0
rm "$scratch/sites/swapped/1.1.0"/*
cp "$scratch/sites/swapped/1.0.0"/* "$scratch/sites/swapped/1.1.0/"
seal "$scratch/sites/swapped"
# The top is 1.0.0's, as it was signed, from before 1.1.0.
site older-top 1.1.0 1.0.0
find "$scratch/sites/older-top" -maxdepth 1 -type f -delete
cp "$scratch/sites/older-top/1.0.0"/* "$scratch/sites/older-top/"
seal "$scratch/sites/older-top"
# RELEASES out of order.
site unordered 1.0.0 1.1.0
# 1.0.0's folder rewritten, a package dropped in, and signed by a key that
# signed before: a folder's own signature counts for nothing.
site retired-key 1.1.0 1.0.0
echo "not power" >"$scratch/sites/retired-key/1.0.0/libc6_99_amd64.deb"
listed "$scratch/sites/retired-key/1.0.0"
sign other "$scratch/sites/retired-key/1.0.0/SHA256SUMS"
# The same package, listed by the top as it was signed.
site foreign-package 1.1.0 1.0.0
echo "not power" >"$scratch/sites/foreign-package/1.0.0/libc6_99_amd64.deb"
listed "$scratch/sites/foreign-package/1.0.0"
seal "$scratch/sites/foreign-package"
# A key added to the newest folder's list of earlier keys, which the next
# release reads, its folder's list written again to match.
site key-added 1.1.0 1.0.0
echo "0123456789ABCDEF0123456789ABCDEF01234567" \
    >"$scratch/sites/key-added/1.1.0/power-earlier-signing-keys.fingerprints"
listed "$scratch/sites/key-added/1.1.0"
# The top signed by the next key that it announces, not by the key.
site next-key 1.1.0 1.0.0
GNUPGHOME="$scratch/other" key_fingerprint >"$scratch/sites/next-key/power-next-signing-key.fingerprint"
KEY=other seal "$scratch/sites/next-key"
# A file of an earlier folder changed after the top was signed, its list
# as it was.
site changed-file 1.1.0 1.0.0
echo "changed" >>"$scratch/sites/changed-file/1.0.0/power-1.0.0.tar.gz"
# A top as releases were signed before, each folder signed alone and the
# top listing its own files only.
site folders-signed-alone 1.1.0 1.0.0
for folder in "$scratch/sites/folders-signed-alone"{,/1.1.0,/1.0.0}; do
    listed "$folder"
    sign power "$folder/SHA256SUMS"
done
# With an image in 1.1.0: its signatures kept, missing, not as the top
# lists them, or not of that image.
for name in imaged no-image-signatures changed-image-signatures other-image-signed; do
    IMAGE=yes site "$name" 1.1.0 1.0.0
done
image_signature "$scratch/sites/imaged" 1.1.0
image_signature "$scratch/sites/changed-image-signatures" 1.1.0
echo "another" >"$scratch/sites/changed-image-signatures/image-signatures/power@sha256=$(echo 1.1.0 |
    sha256sum | cut -c 1-64)/signature-2"
(cd "$scratch/sites/changed-image-signatures/image-signatures" && find . -name 'signature-*' \
    -printf '%P\n' | LC_ALL=C sort | xargs sha256sum -- >SHA256SUMS)
image_signature "$scratch/sites/other-image-signed" 9.9.9

source "$source/tests/release/cases.bash"
# case WANT SAYING NAME CHANGELOG VERSION [SITE]: with the release published
# before at SITE (none, if not given), VERSION of CHANGELOG is taken on
# (good) or refused, saying SAYING. FIRST (the environment) is
# POWER_FIRST_RELEASE.
case_() {
    local want="$1" saying="$2" name="$3" log="$scratch/$3.log" got out="$scratch/taken/$3"
    shift 3
    if {
        if (($# == 3)); then
            bash "$source/packaging/fetch-release" "$scratch/sites/$3" "$fingerprint" \
                "$scratch/power.asc" "$out" &&
                POWER_FIRST_RELEASE="${FIRST:-}" bash "$source/packaging/check-history" \
                    "$scratch/$1.md" "$2" "$out"
        else
            POWER_FIRST_RELEASE="${FIRST:-}" bash "$source/packaging/check-history" "$scratch/$1.md" "$2"
        fi
    } >"$log" 2>&1; then got=good; else got=refused; fi
    judge "$want" "$saying" "$name" "$got" "$log"
}
case_ good "1.2.0 follows 1.1.0 1.0.0" "two earlier versions, kept" three 1.2.0 good
case_ good "1.2.0 follows 1.1.0 1.0.0" "an image, with its signatures" three 1.2.0 imaged
case_ good "1.0.0 is the first release" "a changelog of one entry" one 1.0.0
FIRST=1.1.0 case_ good "1.2.0 follows 1.1.0" "the first release said, and kept" three 1.2.0 dropped
FIRST=1.2.0 case_ good "1.2.0 is the first release" "the first release said" three 1.2.0
case_ refused "set POWER_PREVIOUS_RELEASE" "earlier entries, no previous release" three 1.2.0
case_ refused "a previous release is given" "the first release over a previous one" one 1.0.0 good
case_ refused "not 1.1.0 1.0.0" "a previous release that lost a version" three 1.2.0 dropped
case_ refused "holds the files of 1.0.0" "a folder holding another version" three 1.2.0 swapped
case_ refused "holds 1.0.0, not 1.1.0 1.0.0" "an older top, as signed" three 1.2.0 older-top
case_ refused "each version must be above the next" "RELEASES out of order" three 1.2.0 unordered
case_ refused "1.0.0/SHA256SUMS is not the one its SHA256SUMS lists" \
    "a folder rewritten, signed by a retired key" three 1.2.0 retired-key
case_ refused "lists libc6_99_amd64.deb, which is no package of power 1.0.0" \
    "a foreign package in an earlier folder" three 1.2.0 foreign-package
case_ refused "1.1.0/SHA256SUMS is not the one its SHA256SUMS lists" \
    "a key added to a key list" three 1.2.0 key-added
case_ refused "SHA256SUMS.asc is not a good signature by $fingerprint" \
    "a top signed by its next key" three 1.2.0 next-key
case_ refused "the files of 1.0.0/ do not match 1.0.0/SHA256SUMS" \
    "a top whose list no longer matches a folder" three 1.2.0 changed-file
case_ refused "its SHA256SUMS lists no 1.1.0/SHA256SUMS" \
    "each folder signed alone, as releases were before" three 1.2.0 folders-signed-alone
case_ refused "does not sort above 1.1.0" "a version below the newest" not-above 1.0.1 good
case_ refused "is not the newest entry" "a version that is not the changelog's newest" three 1.1.0 good
case_ refused "its SHA256SUMS lists no image-signatures/SHA256SUMS" "an image, its signatures gone" \
    three 1.2.0 no-image-signatures
case_ refused "image-signatures/SHA256SUMS is not the one its SHA256SUMS lists" \
    "an image, its signatures' list changed" three 1.2.0 changed-image-signatures
case_ refused "no signature of the image of 1.1.0" "an image, other signatures only" \
    three 1.2.0 other-image-signed
((failed == 0))
