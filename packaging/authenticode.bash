# Sourced by the scripts that sign, check or compare a release's Windows
# files: their Authenticode signatures, made and checked with osslsigncode.
# A signature is SHA-256 and always timestamped by an RFC 3161 server, so
# that Windows takes it after the certificate has expired. Set, to sign:
#   POWER_AUTHENTICODE_PFX        the code-signing key and its certificates,
#                                 as a PKCS#12 file; or, for a key on a
#                                 token, POWER_AUTHENTICODE_PKCS11_MODULE
#                                 (its PKCS#11 module, which OpenSSL's
#                                 pkcs11 engine loads), _PKCS11_KEY (the
#                                 key's pkcs11: URI) and _CERTS (its
#                                 certificates, PEM, leaf first);
#   POWER_AUTHENTICODE_PASSWORD   the file's password, or the token's PIN
#                                 (given to osslsigncode in a file, never on
#                                 a command line);
#   POWER_AUTHENTICODE_ROOT       the root certificate (PEM) that the
#                                 leaf's chain must reach;
#   POWER_AUTHENTICODE_TIMESTAMP  the timestamp server's address;
#   POWER_AUTHENTICODE_TIMESTAMP_ROOT  the root certificates (PEM) of the
#                                 server's chain: the system's, unless set.
# To check alone, ROOT and TIMESTAMP_ROOT, and POWER_AUTHENTICODE_LEAF, the
# leaf certificate (PEM) the signature must be made with.

# authenticode_wanted: a release's Windows files are to be signed: some
# POWER_AUTHENTICODE_ setting says so.
authenticode_wanted() {
    [[ -n "${POWER_AUTHENTICODE_PFX:-}${POWER_AUTHENTICODE_PKCS11_MODULE:-}" ||
        -n "${POWER_AUTHENTICODE_PASSWORD:-}${POWER_AUTHENTICODE_ROOT:-}" ||
        -n "${POWER_AUTHENTICODE_TIMESTAMP:-}${POWER_AUTHENTICODE_TIMESTAMP_ROOT:-}" ]]
}

# authenticode_setup SCRATCH: checks everything a signature needs, saying
# what is wrong and failing; then authenticode_sign signs with it. SCRATCH
# is a folder of the caller's, which is to be removed with what this puts
# there (the password, mode 600).
authenticode_setup() {
    local scratch="$1" pfx="${POWER_AUTHENTICODE_PFX:-}" module="${POWER_AUTHENTICODE_PKCS11_MODULE:-}"
    local key="${POWER_AUTHENTICODE_PKCS11_KEY:-}" certs="${POWER_AUTHENTICODE_CERTS:-}"
    local root="${POWER_AUTHENTICODE_ROOT:-}" timestamp="${POWER_AUTHENTICODE_TIMESTAMP:-}"
    local said start named
    authenticode_dir="$scratch/authenticode"
    mkdir -m 700 "$authenticode_dir"
    (umask 077 && printf '%s' "${POWER_AUTHENTICODE_PASSWORD:-}" >"$authenticode_dir/password")
    if [[ -n "$pfx" && -n "$module" ]]; then
        echo "Authenticode: both a PKCS#12 file and a PKCS#11 token are given: set" \
            "POWER_AUTHENTICODE_PFX or POWER_AUTHENTICODE_PKCS11_MODULE, not both" >&2
        return 1
    elif [[ -n "$pfx" ]]; then
        named="$pfx"
        [[ -f "$pfx" && -r "$pfx" ]] || {
            echo "Authenticode: POWER_AUTHENTICODE_PFX is $pfx, no file that can be read" >&2
            return 1
        }
        if ! authenticode_pfx_certificates "$pfx" "$authenticode_dir/password" "$authenticode_dir"; then
            echo "Authenticode: $pfx does not open with POWER_AUTHENTICODE_PASSWORD, or is no PKCS#12" \
                "file" >&2
            return 1
        fi
        authenticode_signer=(osslsigncode sign -pkcs12 "$pfx")
    elif [[ -n "$module" ]]; then
        named="$certs"
        [[ -f "$module" && "$key" == pkcs11:* && -f "$certs" && -r "$certs" ]] || {
            echo "Authenticode: a key on a token is named by POWER_AUTHENTICODE_PKCS11_MODULE (the" \
                "module, a file), POWER_AUTHENTICODE_PKCS11_KEY (a pkcs11: URI) and" \
                "POWER_AUTHENTICODE_CERTS (its certificates, leaf first, a file)" >&2
            return 1
        }
        # The leaf is the first of the certificates, the chain the rest.
        if ! openssl x509 -in "$certs" -out "$authenticode_dir/leaf.pem" 2>/dev/null; then
            echo "Authenticode: $certs holds no certificate" >&2
            return 1
        fi
        awk '/-----BEGIN CERTIFICATE-----/ { n++ } n > 1' "$certs" >"$authenticode_dir/chain.pem"
        authenticode_signer=(osslsigncode sign -pkcs11module "$module" -certs "$certs" -key "$key")
    else
        echo "Authenticode: no key to sign with: set POWER_AUTHENTICODE_PFX, or" \
            "POWER_AUTHENTICODE_PKCS11_MODULE for a token" >&2
        return 1
    fi
    if [[ "$(grep -c -- '-----BEGIN CERTIFICATE-----' "$authenticode_dir/leaf.pem")" != 1 ]]; then
        echo "Authenticode: $named holds no one certificate for its key" >&2
        return 1
    fi
    if ! openssl x509 -in "$authenticode_dir/leaf.pem" -noout -ext extendedKeyUsage 2>/dev/null |
        grep -q 'Code Signing'; then
        echo "Authenticode: the certificate of $named is not for code signing (no codeSigning in its" \
            "extended key usage)" >&2
        return 1
    fi
    start="$(openssl x509 -in "$authenticode_dir/leaf.pem" -noout -startdate | sed 's/^notBefore=//')"
    if (($(date -u -d "$start" +%s) > $(date +%s))); then
        echo "Authenticode: the certificate of $named is valid from $start only" >&2
        return 1
    fi
    if ! openssl x509 -in "$authenticode_dir/leaf.pem" -noout -checkend 0 >/dev/null; then
        echo "Authenticode: the certificate of $named has expired, on" \
            "$(openssl x509 -in "$authenticode_dir/leaf.pem" -noout -enddate | sed 's/^notAfter=//')" >&2
        return 1
    fi
    [[ -n "$root" && -r "$root" ]] || {
        echo "Authenticode: set POWER_AUTHENTICODE_ROOT to the root certificate its chain must reach" >&2
        return 1
    }
    if ! said="$(openssl verify -CAfile "$root" -untrusted "$authenticode_dir/chain.pem" \
        "$authenticode_dir/leaf.pem" 2>&1)"; then
        echo "Authenticode: the certificate of $named does not reach $root: $said" >&2
        return 1
    fi
    case "$timestamp" in
        http://?* | https://?*) ;;
        *)
            echo "Authenticode: a signature is timestamped, so that it outlives its certificate: set" \
                "POWER_AUTHENTICODE_TIMESTAMP to an RFC 3161 server's address" >&2
            return 1
            ;;
    esac
    POWER_AUTHENTICODE_LEAF="$authenticode_dir/leaf.pem"
    authenticode_signer+=(-readpass "$authenticode_dir/password" -h sha256 -ts "$timestamp" -n power)
    # A trial: a signature of a PowerShell line, timestamped, and checked.
    # It also finds a token's wrong PIN.
    printf 'Write-Output "signed before the release"\r\n' >"$authenticode_dir/trial.ps1"
    if ! authenticode_sign "$authenticode_dir/trial.ps1" "$authenticode_dir/trial-signed.ps1" ||
        ! authenticode_verify "$authenticode_dir/trial-signed.ps1"; then
        echo "Authenticode: a trial signature failed" >&2
        return 1
    fi
}

# authenticode_pfx_certificates PFX PASSWORD OUT: the certificates of the
# PKCS#12 file PFX, opened with the password in the file PASSWORD, into the
# folder OUT: leaf.pem, the one that goes with its key, and chain.pem, the
# others; fails when it does not open.
authenticode_pfx_certificates() {
    openssl pkcs12 -in "$1" -passin "file:$2" -nokeys -clcerts -out "$3/leaf.pem" 2>/dev/null &&
        openssl pkcs12 -in "$1" -passin "file:$2" -nokeys -cacerts -out "$3/chain.pem" 2>/dev/null
}

# authenticode_sign IN OUT: IN, signed and timestamped, into OUT.
authenticode_sign() {
    local said
    rm -f -- "$2"
    if ! said="$("${authenticode_signer[@]}" -in "$1" -out "$2" 2>&1)"; then
        echo "Authenticode: osslsigncode could not sign $1: $said" >&2
        return 1
    fi
}

# authenticode_verify FILE: FILE holds one Authenticode signature, good, by
# the leaf POWER_AUTHENTICODE_LEAF, whose chain reaches
# POWER_AUTHENTICODE_ROOT, timestamped by a server whose chain reaches
# POWER_AUTHENTICODE_TIMESTAMP_ROOT: checked at the timestamp's time, so
# after the certificate expires too. osslsigncode says "Succeeded" of a
# signature whose timestamp it could not check, so what it says of each
# part is read.
authenticode_verify() {
    local said leaf
    leaf="$(openssl x509 -in "${POWER_AUTHENTICODE_LEAF:?}" -outform DER | sha256sum | cut -c 1-64)"
    if ! said="$(osslsigncode verify -CAfile "${POWER_AUTHENTICODE_ROOT:?}" \
        -TSA-CAfile "${POWER_AUTHENTICODE_TIMESTAMP_ROOT:-/etc/ssl/certs/ca-certificates.crt}" \
        -require-leaf-hash "sha256:$leaf" -in "$1" 2>&1)" ||
        [[ "$said" != *$'\nTimestamp Server Signature verification: ok\n'* ||
            "$said" != *$'\nSignature verification: ok\n'* ||
            "$said" != *$'\nNumber of verified signatures: 1\n'* ]]; then
        echo "Authenticode: $1 is not signed, timestamped, by the leaf and root given:" >&2
        echo "$said" | grep -E 'failed|[Ee]rror|: ok$|Failed' >&2 || true
        return 1
    fi
}

# authenticode_signed FILE: FILE holds an Authenticode signature. Without
# osslsigncode, no one can tell: that stops the caller.
authenticode_signed() {
    local signature status=0
    command -v osslsigncode >/dev/null || {
        echo "Authenticode signatures are read with osslsigncode: apt-get install osslsigncode" >&2
        exit 1
    }
    signature="$(mktemp -u)"
    osslsigncode extract-signature -in "$1" -out "$signature" >/dev/null 2>&1 || status=$?
    rm -f -- "$signature"
    return "$status"
}

# windows_unpacked DIST VERSION EPOCH OUT: the Windows zip of the release
# folder DIST unpacked into the folder OUT, whose files must make the zip
# and the installer again as DIST holds them (the installer given its own
# signature, if it has one): what windows_pack makes of them then stands
# for DIST's.
windows_unpacked() {
    local dist="$1" version="$2" epoch="$3" out="$4" zip msi
    zip="$(artifact "$version" windows .zip)" msi="$(artifact "$version" windows .msi)"
    mkdir -p "$out/own" && unzip -q "$dist/$zip" -d "$out" &&
        windows_pack "$out/$(basename "$zip" .zip)" "$version" "$epoch" "$out/own/$zip" \
            "$out/own/$msi" >/dev/null || return 1
    if osslsigncode extract-signature -in "$dist/$msi" -out "$out/own/signature" >/dev/null 2>&1; then
        osslsigncode attach-signature -sigin "$out/own/signature" -in "$out/own/$msi" \
            -out "$out/own/signed.msi" >/dev/null 2>&1 || true
        mv -- "$out/own/signed.msi" "$out/own/$msi" || return 1
    fi
    if ! cmp -s "$out/own/$zip" "$dist/$zip" || ! cmp -s "$out/own/$msi" "$dist/$msi"; then
        echo "Authenticode: the files of $dist/$zip do not make it and $msi again as they are" >&2
        return 1
    fi
    rm -rf -- "$out/own"
}

# windows_as_signed SIGNED OTHER VERSION EPOCH OUT: the Windows zip and
# installer of the release folder OTHER, made again in the folder OUT with
# the Authenticode signatures of the release folder SIGNED's in place of
# their own: OTHER's unpacked (windows_unpacked), its power.exe, its own
# signature removed (which gives back the bytes built), given SIGNED's, the
# zip and installer made again of it, and the installer given SIGNED's.
# osslsigncode attaches a signature whatever it finds of its chain, which
# is not checked here: these are compared.
windows_as_signed() {
    local signed="$1" other="$2" version="$3" epoch="$4" out="$5" zip msi folder
    zip="$(artifact "$version" windows .zip)" msi="$(artifact "$version" windows .msi)"
    folder="$out/$(basename "$zip" .zip)"
    windows_unpacked "$other" "$version" "$epoch" "$out" && mkdir -p "$out/signed" || return 1
    if authenticode_signed "$folder/power.exe"; then
        osslsigncode remove-signature -in "$folder/power.exe" -out "$out/power.exe" >/dev/null &&
            mv "$out/power.exe" "$folder/power.exe" || return 1
    fi
    unzip -q "$signed/$zip" "$(basename "$zip" .zip)/power.exe" -d "$out/signed" &&
        osslsigncode extract-signature -in "$out/signed/$(basename "$zip" .zip)/power.exe" \
            -out "$out/exe.signature" >/dev/null &&
        osslsigncode extract-signature -in "$signed/$msi" -out "$out/msi.signature" >/dev/null || return 1
    osslsigncode attach-signature -sigin "$out/exe.signature" -in "$folder/power.exe" \
        -out "$out/power.exe" >/dev/null 2>&1 || true
    mv "$out/power.exe" "$folder/power.exe" &&
        windows_pack "$folder" "$version" "$epoch" "$out/$zip" "$out/unsigned.msi" >/dev/null || return 1
    osslsigncode attach-signature -sigin "$out/msi.signature" -in "$out/unsigned.msi" \
        -out "$out/$msi" >/dev/null 2>&1 || true
    [[ -f "$out/$msi" ]]
}

# windows_pack FOLDER VERSION EPOCH ZIP MSI: the Windows zip and installer
# of VERSION made again from FOLDER, the zip's folder, as the build makes
# them (dated EPOCH), when a file in it has changed: power.exe, signed.
windows_pack() {
    local cmake_scripts
    cmake_scripts="$(dirname "${BASH_SOURCE[0]}")/../cmake"
    cmake -DFOLDER="$1" -DEPOCH="$3" -DZIP="$4" -P "$cmake_scripts/Archives.cmake" &&
        cmake -DFOLDER="$1" -DVERSION="$2" -DEPOCH="$3" -DMSI="$5" \
            -P "$cmake_scripts/MakeWindowsInstaller.cmake" &&
        rm -rf -- "$5.sources"
}

# authenticode_sign_windows DIST VERSION EPOCH: the Windows zip and
# installer of DIST signed, after authenticode_setup: power.exe signed
# before it goes into both, then the installer itself, each checked. The
# zip is unpacked first, and its files must make both again unsigned, the
# same bytes (windows_unpacked): what is signed is what was built.
authenticode_sign_windows() {
    local dist="$1" version="$2" epoch="$3" zip msi work folder
    zip="$dist/$(artifact "$version" windows .zip)" msi="$dist/$(artifact "$version" windows .msi)"
    work="$authenticode_dir/windows" folder="$authenticode_dir/windows/$(basename "$zip" .zip)"
    if authenticode_signed "$msi"; then
        echo "Authenticode: ${msi##*/} is signed already" >&2
        return 1
    fi
    windows_unpacked "$dist" "$version" "$epoch" "$work" || return 1
    authenticode_sign "$folder/power.exe" "$work/power.exe" && authenticode_verify "$work/power.exe" &&
        mv "$work/power.exe" "$folder/power.exe" &&
        windows_pack "$folder" "$version" "$epoch" "$work/signed.zip" "$work/exe-signed.msi" >/dev/null &&
        authenticode_sign "$work/exe-signed.msi" "$work/signed.msi" &&
        authenticode_verify "$work/signed.msi" || return 1
    mv "$work/signed.zip" "$zip" && mv "$work/signed.msi" "$msi"
    rm -rf -- "$work"
}
