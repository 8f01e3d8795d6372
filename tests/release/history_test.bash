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
# as it was signed: its source tarball (a stand-in), with an image archive
# whose index.json names an index of its own when IMAGE (the environment)
# is set, RELEASES, naming the versions given, and SHA256SUMS of them all,
# signed by KEY (the environment; power unless set).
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
    (cd "$folder" && sha256sum -- power-* RELEASES >SHA256SUMS)
    sign "${KEY:-power}" "$folder/SHA256SUMS"
}
# image_signature SITE VERSION: the lookaside in SITE holds a signature of
# VERSION's image, listed in its SHA256SUMS, which is signed.
image_signature() {
    local lookaside="$1/image-signatures" digest
    digest="$(echo "$2" | sha256sum | cut -c 1-64)"
    mkdir -p "$lookaside/power@sha256=$digest"
    echo "signed $2" | GNUPGHOME="$scratch/power" gpg --batch --sign \
        >"$lookaside/power@sha256=$digest/signature-1"
    (cd "$lookaside" && find . -name 'signature-*' -printf '%P\n' | LC_ALL=C sort |
        xargs sha256sum -- >SHA256SUMS)
    sign power "$lookaside/SHA256SUMS"
}
# site NAME NEWEST...: a published release, NAME, that holds the versions
# given, newest first, each in its folder as it was released then, the
# newest at the top too; the newest has an image when IMAGE is set.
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
site dropped 1.1.0
# The same, but 1.1.0's folder holds 1.0.0's files, signed.
site swapped 1.1.0 1.0.0
rm "$scratch/sites/swapped/1.1.0"/*
cp "$scratch/sites/swapped/1.0.0"/* "$scratch/sites/swapped/1.1.0/"
# The top is 1.0.0's, as it was signed, from before 1.1.0.
site older-top 1.1.0 1.0.0
find "$scratch/sites/older-top" -maxdepth 1 -type f -delete
cp "$scratch/sites/older-top/1.0.0"/* "$scratch/sites/older-top/"
# RELEASES out of order.
site unordered 1.0.0 1.1.0
# A version signed by another key.
site other-key 1.1.0 1.0.0
KEY=other version "$scratch/sites/other-key/1.0.0" 1.0.0
# With an image in 1.1.0: its signatures kept, missing, unsigned, or not
# of that image.
for name in imaged no-image-signatures unsigned-image-signatures other-image-signed; do
    IMAGE=yes site "$name" 1.1.0 1.0.0
done
image_signature "$scratch/sites/imaged" 1.1.0
image_signature "$scratch/sites/unsigned-image-signatures" 1.1.0
rm "$scratch/sites/unsigned-image-signatures/image-signatures/SHA256SUMS.asc"
image_signature "$scratch/sites/other-image-signed" 9.9.9

failed=0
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
    if [[ "$got" != "$want" ]] || ! grep -qF -- "$saying" "$log"; then
        echo "FAILED: $name: $got, not $want saying \"$saying\":" >&2
        cat "$log" >&2
        failed=$((failed + 1))
    else
        echo "ok: $name: $got: $(grep -m 1 -F -- "$saying" "$log")"
    fi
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
case_ refused "1.0.0/SHA256SUMS.asc is not a good signature" "a version by another key" three 1.2.0 other-key
case_ refused "does not sort above 1.1.0" "a version below the newest" not-above 1.0.1 good
case_ refused "is not the newest entry" "a version that is not the changelog's newest" three 1.1.0 good
case_ refused "image-signatures/SHA256SUMS" "an image, its signatures gone" \
    three 1.2.0 no-image-signatures
case_ refused "image-signatures/SHA256SUMS.asc" "an image, its signatures' list unsigned" \
    three 1.2.0 unsigned-image-signatures
case_ refused "no signature of the image of 1.1.0" "an image, other signatures only" \
    three 1.2.0 other-image-signed
((failed == 0))
