# Which signatures signed_by takes: one good signature, by the key expected
# or a subkey of it, and nothing else that a user's apt or gpgv would
# refuse. Every key is a throwaway of this test's own, in GnuPG homes of
# its own; a machine without GnuPG skips it.
# Usage: bash signatures_test.bash SOURCE SCRATCH
set -euo pipefail
source="$1" scratch="$2"
for tool in gpg gpgv gpgconf; do
    if ! command -v "$tool" >/dev/null; then
        echo "no $tool here: nothing to sign with"
        exit 77
    fi
done
source "$source/packaging/checks.bash"
rm -rf "$scratch"
mkdir -p "$scratch"
homes=()
trap 'for home in "${homes[@]}"; do stop_agent "$home"; done' EXIT

# key NAME [gpg's options...]: a key of its own home, NAME; its fingerprint
# in NAME.fpr, its public key in NAME.asc.
key() {
    local home="$scratch/$1"
    homes+=("$home")
    mkdir -m 700 "$home"
    GNUPGHOME="$home" gpg --batch --quiet --passphrase '' "${@:2}" 2>/dev/null
    GNUPGHOME="$home" key_fingerprint >"$scratch/$1.fpr"
    GNUPGHOME="$home" gpg --batch --armor --export >"$scratch/$1.asc"
}
as() { GNUPGHOME="$scratch/$1" gpg --batch --quiet "${@:2}" 2>/dev/null; }
fpr() { cat "$scratch/$1.fpr"; }

key power --quick-gen-key "power <power@power.invalid>" rsa3072 sign never
key other --quick-gen-key "other <other@power.invalid>" rsa3072 sign never
# A primary key that only certifies, with a subkey that signs.
key with-subkey --quick-gen-key "subkey <subkey@power.invalid>" ed25519 cert never
as with-subkey --passphrase '' --quick-add-key "$(fpr with-subkey)" ed25519 sign never
as with-subkey --armor --export >"$scratch/with-subkey.asc"
# A key made and used two days ago, that expired the day after.
ago="$(($(date +%s) - 2 * 86400))"
key expired --faked-system-time "$ago" --quick-gen-key "expired <expired@power.invalid>" \
    rsa3072 sign 1d
# A key revoked after it signed (its revocation certificate, which GnuPG
# writes with a colon before the armour, imported).
key revoked --quick-gen-key "revoked <revoked@power.invalid>" rsa3072 sign never

echo "the release" >"$scratch/SHA256SUMS"
as power --local-user "$(fpr power)" --armor --detach-sign --output "$scratch/power.sig" \
    "$scratch/SHA256SUMS"
as power --local-user "$(fpr power)" --clearsign --output "$scratch/inline.sig" "$scratch/SHA256SUMS"
as other --local-user "$(fpr other)" --armor --detach-sign --output "$scratch/other.sig" \
    "$scratch/SHA256SUMS"
as with-subkey --armor --detach-sign --output "$scratch/with-subkey.sig" "$scratch/SHA256SUMS"
as expired --faked-system-time "$ago" --armor --detach-sign --output "$scratch/expired.sig" \
    "$scratch/SHA256SUMS"
as revoked --armor --detach-sign --output "$scratch/revoked.sig" "$scratch/SHA256SUMS"
sed 's/^:-----/-----/' "$scratch/revoked/openpgp-revocs.d/$(fpr revoked).rev" |
    as revoked --import 2>/dev/null
as revoked --armor --export >"$scratch/revoked.asc"
# Two signatures in one file: the release's key and the other one.
cat "$scratch/power.sig" "$scratch/other.sig" >"$scratch/two.sig"
cat "$scratch/power.asc" "$scratch/other.asc" >"$scratch/both.asc"
echo "the release, changed" >"$scratch/changed"

failed=0
# case WANT NAME FINGERPRINT KEY SIGNATURE [SIGNED]: signed_by says WANT
# (good or refused) of it.
case_() {
    local want="$1" name="$2" got said
    shift 2
    if said="$(signed_by "$1" "$scratch/$2" "${@:3}" 2>&1)"; then got=good; else got=refused; fi
    if [[ "$got" != "$want" ]]; then
        echo "FAILED: $name: $got, not $want: $said" >&2
        failed=$((failed + 1))
    else
        echo "ok: $name: $got${said:+ ($said)}"
    fi
}
sums="$scratch/SHA256SUMS"
case_ good "a detached signature by the key" "$(fpr power)" power.asc "$scratch/power.sig" "$sums"
case_ good "an inline signature by the key" "$(fpr power)" power.asc "$scratch/inline.sig"
case_ good "a key file that also holds another key" "$(fpr power)" both.asc "$scratch/power.sig" "$sums"
case_ good "a signature by a subkey of the key" "$(fpr with-subkey)" with-subkey.asc \
    "$scratch/with-subkey.sig" "$sums"
case_ refused "a signature by another key in the key file" "$(fpr power)" both.asc \
    "$scratch/other.sig" "$sums"
case_ refused "a signature by another key, that key given" "$(fpr power)" other.asc \
    "$scratch/other.sig" "$sums"
case_ refused "a signature by a key that has expired" "$(fpr expired)" expired.asc \
    "$scratch/expired.sig" "$sums"
case_ refused "a signature by a key since revoked" "$(fpr revoked)" revoked.asc \
    "$scratch/revoked.sig" "$sums"
case_ refused "two signatures, one by the key" "$(fpr power)" both.asc "$scratch/two.sig" "$sums"
case_ refused "an inline signature where a detached one is due" "$(fpr power)" power.asc \
    "$scratch/inline.sig" "$sums"
case_ refused "a file changed after signing" "$(fpr power)" power.asc "$scratch/power.sig" \
    "$scratch/changed"
case_ refused "no signature at all" "$(fpr power)" power.asc "$sums" "$sums"
((failed == 0))
