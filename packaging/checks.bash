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

# signed_by FINGERPRINT KEY SIGNATURE [SIGNED]: SIGNATURE (inline, or
# detached of the file SIGNED) holds one signature, a good one, made by the
# key FINGERPRINT (or a subkey of it), whose public key is the armoured file
# KEY. A key file can hold any key, so the signer's fingerprint is
# compared, not only the signature checked. gpgv exits 0 for a good
# signature by an expired or revoked key, which apt refuses, so its status
# is read, on a descriptor of its own: exactly one NEWSIG, GOODSIG and
# VALIDSIG, and none of the words that mark a signature apt would not
# take. Given SIGNED, gpgv itself refuses a signature that is not detached
# ("not a detached signature"). gpgv takes the key only in its binary form,
# from a path.
signed_by() {
    local fingerprint="${1^^}" key="$2" keyring status said words signer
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
    signer="$(awk '$2 == "VALIDSIG" { print $NF }' "$status")"
    rm -f "$keyring" "$status"
    case " $words " in
        *" REVKEYSIG="* | *" EXPKEYSIG="* | *" EXPSIG="* | *" BADSIG="* | *" ERRSIG="*)
            echo "$1 is not a good signature by a live key: gpgv said $words" >&2
            return 1
            ;;
    esac
    if [[ " $words " != *" NEWSIG=1 "* || " $words " != *" GOODSIG=1 "* ||
        " $words " != *" VALIDSIG=1 "* ]]; then
        echo "$1 does not hold exactly one good signature: gpgv said $words" >&2
        return 1
    fi
    if [[ "${signer^^}" != "$fingerprint" ]]; then
        echo "$1 is signed by ${signer:-no key}, not by $fingerprint" >&2
        return 1
    fi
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
