# Sourced by the table tests of tests/release: how a case is judged.
failed=0
# judge WANT SAYING NAME GOT LOG: the case NAME came out GOT (good or
# refused) as WANT says, and its log LOG says SAYING; counted in failed,
# its log shown, when not.
judge() {
    local want="$1" saying="$2" name="$3" got="$4" log="$5"
    if [[ "$got" != "$want" ]] || ! grep -qF -- "$saying" "$log"; then
        echo "FAILED: $name: $got, not $want saying \"$saying\":" >&2
        cat "$log" >&2
        failed=$((failed + 1))
    else
        echo "ok: $name: $got: $(grep -m 1 -F -- "$saying" "$log")"
    fi
}
