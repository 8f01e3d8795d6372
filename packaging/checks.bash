# Sourced by the scripts that check a release and what it installs.
source "$(dirname "${BASH_SOURCE[0]}")/gnupg.bash"

# The program's whole answer to 2 and 10: both prompts and the power, and
# no line end after it.
POWER_ANSWER="n=m=1024"

# exactly COMMAND...: what the command writes, then "[status N]", its exit
# status: a command substitution keeps every byte up to that, line ends
# included, where alone it would drop those at the end.
exactly() {
    local status=0
    "$@" || status=$?
    printf '[status %d]' "$status"
}

# check_power COMMAND...: the command, which may start with what runs the
# program (wine, qemu), answers 2 and 10 with exactly POWER_ANSWER, and
# exits 0.
check_power() {
    local out
    out="$(printf '2 10' | exactly "$@")"
    if [[ "$out" != "${POWER_ANSWER}[status 0]" ]]; then
        echo "$* wrote $(printf '%q' "$out") for 2 10" >&2
        return 1
    fi
}

# readme_block TEXT: the README's first shell block that holds TEXT.
readme_block() {
    awk -v want="$1" '/^```sh$/ { inside = 1; block = ""; next }
        inside && /^```$/ { inside = 0; if (index(block, want)) { printf "%s", block; exit } }
        inside { block = block $0 "\n" }' README.md
}

# readme_settings URL FINGERPRINT: the README's settings, as a user sets
# them, for the release at URL and the key FINGERPRINT, written as gpg
# shows it, in groups of four with spaces: the lines that every other of
# the README's lines begin with.
readme_settings() {
    local spaced
    spaced="$(sed -E 's/([0-9A-Fa-f]{4})/\1 /g; s/ +$//' <<<"$2")"
    readme_block 'fpr=' | sed -e "s|^url=.*|url=$1|" -e "s|echo '[0-9A-F ]*'|echo '$spaced'|"
}

# etc_laid_over LAYER: the first lines of a bash script for a mount namespace
# of its own, as root: they lay LAYER/upper over this machine's /etc, so
# that what the script changes there goes to LAYER (and is there again for
# the next script given the same LAYER), and give it a sudo that runs its
# command, as the README's lines call it.
etc_laid_over() {
    mkdir -p "$1/upper" "$1/work"
    cat <<EOF
set -euo pipefail
mount -t overlay overlay -o lowerdir=/etc,upperdir=$1/upper,workdir=$1/work /etc
sudo() { "\$@"; }
EOF
}

# free_port: a TCP port on 127.0.0.1 that no one listens on, for a server
# of a check's own.
free_port() {
    /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# signed_by FINGERPRINTS KEY SIGNATURE [SIGNED]: SIGNATURE (inline, or
# detached of the file SIGNED) holds one signature, a good one, by each key
# of FINGERPRINTS (one, or several split by spaces; by it or a subkey of
# it), and no other, whose public keys are in the armoured file KEY. A key
# file can hold any key, so the signer's fingerprint is compared, not only
# the signature checked. gpgv exits 0 for a good
# signature by an expired or revoked key, which apt refuses, so its status
# is read, on a descriptor of its own: exactly one NEWSIG, GOODSIG and
# VALIDSIG, and none of the words that mark a signature apt would not
# take. Given SIGNED, gpgv itself refuses a signature that is not detached
# ("not a detached signature"). gpgv takes the key only in its binary form,
# from a path.
signed_by() {
    local fingerprints key="$2" keyring status said words signers count
    fingerprints="$(tr ' ' '\n' <<<"${1^^}" | sed '/^$/d' | LC_ALL=C sort -u)"
    count="$(wc -l <<<"$fingerprints")"
    shift 2
    keyring="$(mktemp)" status="$(mktemp)"
    gpg --batch --dearmor <"$key" >"$keyring"
    said="$(gpgv --status-fd 3 --keyring "$keyring" "$@" 2>&1 3>"$status")" || {
        rm -f "$keyring" "$status"
        echo "$1 is not a good signature by $key: $said" >&2
        return 1
    }
    words="$(awk '$1 == "[GNUPG:]" { print $2 }' "$status" | sort | uniq -c | awk '{ print $2 "=" $1 }' | xargs)"
    # VALIDSIG's last field is the primary key's fingerprint.
    signers="$(awk '$2 == "VALIDSIG" { print toupper($NF) }' "$status" | LC_ALL=C sort)"
    rm -f "$keyring" "$status"
    case " $words " in
        *" REVKEYSIG="* | *" EXPKEYSIG="* | *" EXPSIG="* | *" BADSIG="* | *" ERRSIG="*)
            echo "$1 is not a good signature by a live key: gpgv said $words" >&2
            return 1
            ;;
    esac
    if [[ " $words " != *" NEWSIG=$count "* || " $words " != *" GOODSIG=$count "* ||
        " $words " != *" VALIDSIG=$count "* ]]; then
        echo "$1 does not hold exactly $count good signature(s): gpgv said $words" >&2
        return 1
    fi
    if [[ "$signers" != "$fingerprints" ]]; then
        echo "$1 is signed by $(xargs <<<"${signers:-no key}"), not by $(xargs <<<"$fingerprints")" >&2
        return 1
    fi
}

# release_signers FINGERPRINT KEY FOLDER OUT: the keys that may have signed
# the versions a release holds and their images, into the folder OUT, as a
# file FPR.asc holding that key alone for each: FINGERPRINT's, from the
# armoured KEY, which signed the release; the next key, which the release
# announces and which signed its images too (FOLDER's
# power-next-signing-key.fingerprint, its key in power-next-signing-key.asc);
# and the keys that signed before the last change of key
# (power-earlier-signing-keys.fingerprints, one a line, their keys in
# power-earlier-signing-keys.asc). FOLDER is the release's top, whose
# SHA256SUMS, which FINGERPRINT signed, lists those files: they are as
# trusted as that signature, and hold every key they name.
release_signers() {
    local folder="$3" out="$4" named
    mkdir -p "$out"
    only_key "${1^^}" "$2" "$out/${1^^}.asc" || return 1
    if [[ -e "$folder/power-next-signing-key.fingerprint" ]]; then
        named="$(cat -- "$folder/power-next-signing-key.fingerprint")"
        [[ "$named" =~ ^[0-9A-F]{40}$ ]] || {
            echo "$folder/power-next-signing-key.fingerprint names no key" >&2
            return 1
        }
        only_key "$named" "$folder/power-next-signing-key.asc" "$out/$named.asc" || return 1
    fi
    if [[ -e "$folder/power-earlier-signing-keys.fingerprints" ]]; then
        while read -r named; do
            [[ "$named" =~ ^[0-9A-F]{40}$ ]] || {
                echo "$folder/power-earlier-signing-keys.fingerprints lists \"$named\"" >&2
                return 1
            }
            only_key "$named" "$folder/power-earlier-signing-keys.asc" "$out/$named.asc" || return 1
        done <"$folder/power-earlier-signing-keys.fingerprints"
    fi
}

# signer_names SIGNERS: the fingerprints of the keys of the folder SIGNERS
# (release_signers), on one line.
signer_names() { (cd "$1" && ls -- *.asc | sed 's/\.asc$//' | xargs); }

# signed_by_one_of SIGNERS SIGNATURE [SIGNED]: signed_by one of the keys of
# the folder SIGNERS (release_signers).
signed_by_one_of() {
    local signers="$1" key
    shift
    for key in "$signers"/*.asc; do
        if signed_by "$(basename -- "$key" .asc)" "$key" "$@" 2>/dev/null; then
            return 0
        fi
    done
    echo "$1 is not a good signature by one of $(signer_names "$signers")" >&2
    return 1
}

# only_key FINGERPRINT KEY OUT: the armoured key FINGERPRINT alone, taken out
# of the armoured file KEY (which may hold others) into OUT; fails when KEY
# does not hold it. What trusts OUT then trusts that key and no other.
only_key() {
    local home status
    home="$(mktemp -d)"
    GNUPGHOME="$home" gpg --batch --quiet --import <"$2" 2>/dev/null &&
        GNUPGHOME="$home" gpg --batch --armor --export -- "$1" >"$3" 2>/dev/null && [[ -s "$3" ]]
    status=$?
    stop_agent "$home"
    rm -rf "$home"
    if ((status != 0)); then
        echo "$2 does not hold the key $1" >&2
        return 1
    fi
}

# primary_keys KEY: the fingerprints of the primary keys of the armoured
# file KEY, sorted, on one line; none when GnuPG cannot read it.
primary_keys() {
    gpg --batch --with-colons --show-keys "$1" 2>/dev/null |
        awk -F: '/^pub/ { primary = 1; next } primary && /^fpr/ { print $10; primary = 0 }' |
        LC_ALL=C sort | xargs || true
}

# holds_keys WHAT FILE EXPECTED: FILE, which a client takes keys from, holds
# the keys of the armoured file EXPECTED and no other, each as EXPECTED
# holds it (extended, or not); says what WHAT holds otherwise.
holds_keys() {
    local offered wanted fingerprint one other
    offered="$(primary_keys "$2")" wanted="$(primary_keys "$3")"
    if [[ -z "$wanted" || "$offered" != "$wanted" ]]; then
        echo "$1 holds ${offered:-no key}, not ${wanted:-a key}" >&2
        return 1
    fi
    one="$(mktemp)" other="$(mktemp)"
    for fingerprint in $wanted; do
        if ! only_key "$fingerprint" "$2" "$one" || ! only_key "$fingerprint" "$3" "$other" ||
            ! cmp -s <(gpg --batch --dearmor <"$one") <(gpg --batch --dearmor <"$other"); then
            rm -f "$one" "$other"
            echo "$1 holds $fingerprint otherwise than it is now" >&2
            return 1
        fi
    done
    rm -f "$one" "$other"
}

# keyring_holds PACKAGE KEYS REVOKED: the key's package PACKAGE (a .deb,
# .rpm or pacman package of power-archive-keyring) holds the keys of the
# armoured file KEYS and no other, each as KEYS holds it; a pacman one also
# trusts those keys alone, and revokes the keys REVOKED (fingerprints,
# split by spaces) alone. Says what is wrong, and fails.
keyring_holds() {
    local package="$1" name="${1##*/}" held status=0 keys revoked
    held="$(mktemp)"
    case "$package" in
        *.deb) dpkg-deb --fsys-tarfile "$package" | tar -xOf - ./usr/share/keyrings/power-archive-keyring.asc ;;
        *.rpm) bsdtar -xOf "$package" ./etc/pki/rpm-gpg/power.asc ;;
        *) bsdtar -xOf "$package" usr/share/pacman/keyrings/power.gpg ;;
    esac >"$held" 2>/dev/null || true  # a package without it holds no key, said below
    holds_keys "$name" "$held" "$2" || status=1
    rm -f "$held"
    if ((status == 0)) && [[ "$package" == *.pkg.tar.zst ]]; then
        read -r -a keys <<<"$(primary_keys "$2")"
        read -r -a revoked <<<"$3"
        if [[ "$(bsdtar -xOf "$package" usr/share/pacman/keyrings/power-trusted 2>/dev/null |
            LC_ALL=C sort)" != "$(printf '%s:4:\n' "${keys[@]}" | LC_ALL=C sort)" ]]; then
            echo "$name does not trust ${keys[*]} alone" >&2
            status=1
        elif [[ "$(bsdtar -xOf "$package" usr/share/pacman/keyrings/power-revoked 2>/dev/null |
            LC_ALL=C sort | xargs)" != "$(printf '%s\n' "${revoked[@]}" | LC_ALL=C sort | xargs)" ]]; then
            echo "$name does not revoke ${3:-no key} alone" >&2
            status=1
        fi
    fi
    return "$status"
}

# leaves_nothing ROOT WHAT: removing power from the root ROOT, by WHAT,
# left nothing of its own under ROOT/usr, not even an empty folder.
leaves_nothing() {
    local left
    if [[ ! -e "$1/usr" ]]; then
        return 0  # pacman takes away the folders it made, /usr among them
    fi
    left="$(find "$1/usr" -name '*power*')"
    if [[ -n "$left" ]]; then
        echo "$2 left $left" >&2
        return 1
    fi
}

# expect_stop NAME TEXT COMMAND...: the command fails, saying TEXT, and
# before it began to build. Its output is kept in POWER_STOP_LOGS/NAME.log
# (CMake wraps a message wherever a path's length puts a line's end, so
# the text is looked for with the lines joined).
expect_stop() {
    local name="$1" text="$2" log="${POWER_STOP_LOGS:?}/$1.log"
    shift 2
    if "$@" >"$log" 2>&1; then
        echo "$name: went on, though it should have stopped" >&2
        return 1
    fi
    if [[ "$(tr -s ' \n' '  ' <"$log")" != *"$text"* ]]; then
        echo "$name: stopped without saying \"$text\":" >&2
        cat "$log" >&2
        return 1
    fi
    if grep -q '^== build-dist: building' "$log"; then
        echo "$name: stopped, but only once it had begun to build" >&2
        return 1
    fi
    echo "== $name: stopped before building, as it should"
}
