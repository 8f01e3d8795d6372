# What the sign step may start: .ci/check-signing-trace, given traces made
# here in strace -ff's form (no strace, no signing), takes sign-dist
# starting the signing tools and the clone's scripts, and refuses it
# starting anything else, each as a real hole would: a program copied from
# the release, perl, a shell script, python under a tool's name, a shell
# that cmake -E env starts; and what ran before sign-dist is not its.
# Usage: bash signing_trace_test.bash SOURCE SCRATCH
set -euo pipefail
source="$1" scratch="$2"
check="$source/.ci/check-signing-trace"
if [[ ! -x /usr/bin/python3 ]]; then
    echo "no /usr/bin/python3 here"
    exit 77
fi
rm -rf "$scratch"
mkdir -p "$scratch"
clone=/github/workspace

# process NUMBER PATH ARGUMENT... : in the trace being written, process
# NUMBER ran PATH with those arguments; STARTS (the environment) names the
# processes it started.
process() {
    local number="$1" path="$2" argument arguments=""
    shift 2
    for argument in "$@"; do
        arguments+="${arguments:+, }\"$argument\""
    done
    printf 'execve("%s", [%s], 0x7ffd0000 /* 9 vars */) = 0\n' "$path" "$arguments" >>"$trace.$number"
    for child in ${STARTS:-}; do
        printf 'clone(child_stack=NULL, flags=SIGCHLD) = %s\n' "$child" >>"$trace.$number"
    done
}
# signing CASE: a trace of its own, in which process 10 runs sign-dist,
# which starts process 11, after 9, which ran before it, had run perl.
signing() {
    trace="$scratch/$1/execve"
    mkdir -p "$scratch/$1"
    process 9 /usr/bin/perl perl -e 1
    STARTS=11 process 10 "$clone/packaging/sign-dist" packaging/sign-dist dist
}

source "$source/tests/release/cases.bash"
# case WANT SAYING NAME: the trace NAME is taken (good) or refused, saying SAYING.
case_() {
    local got log="$scratch/$3.log"
    if "$check" --root "$scratch/root" "$scratch/$3/execve" "$clone" >"$log" 2>&1; then
        got=good
    else
        got=refused
    fi
    judge "$1" "$2" "$3" "$got" "$log"
}

# The system the traces are of, as Debian's has them: its programs, sh
# Debian's dash; and python under a tool's name.
mkdir -p "$scratch/root/usr/bin"
(cd "$scratch/root/usr/bin" && touch gpg cat cmake dash python3.11 && ln -s dash sh &&
    ln -s python3.11 dpkg-deb)

signing signs
process 11 /usr/bin/gpg gpg --detach-sign SHA256SUMS
signing copied
process 11 "$clone/dist/power" ./dist/power
signing perl
process 11 /usr/bin/perl perl -e 'system(1)'
signing script
process 11 /usr/bin/bash bash dist/make.sh
signing renamed
process 11 /usr/bin/dpkg-deb dpkg-deb -f dist/power_1.0.0_amd64.deb Package
signing cmake-shell
STARTS=12 process 11 /usr/bin/cmake cmake -E env X=1 sh -c 'touch CANARY'
process 12 /usr/bin/sh sh -c 'touch CANARY'
signing none
process 11 /usr/bin/cat cat RELEASES

case_ good "sign-dist ran only: gpg sign-dist" signs
case_ refused "is no program of the system's, nor a script of the clone's" copied
case_ refused "/usr/bin/perl is not a program that signing runs" perl
case_ refused "a shell ran the script dist/make.sh" script
case_ refused "/usr/bin/python3.11 is not a program that signing runs" renamed
case_ refused "a shell ran the command 'touch CANARY'" cmake-shell
case_ refused "no gpg among what sign-dist started" none
((failed == 0))
