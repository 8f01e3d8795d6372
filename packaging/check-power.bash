# Sourced by the scripts that check an installed or unpacked power.
# check_power COMMAND...: the command, which may start with what runs the
# program (wine, qemu), answers 2 and 10 with 1024 after both prompts.
check_power() {
    local out
    out="$(printf '2 10' | "$@")"
    if [[ "$out" != "n=m=1024" ]]; then
        echo "$* wrote \"$out\" for 2 10" >&2
        return 1
    fi
}
