#!/usr/bin/env bash
# Usage: make_test_pki.sh DIR
#
# Writes the throwaway certificates the fetch tests serve over TLS:
#   ca.pem, ca.key                          the test CA the tests trust
#   server.pem, server.key                  127.0.0.1 and localhost, issued by ca
#   untrusted-ca.pem, untrusted-ca.key      a second CA that nobody trusts
#   untrusted-server.pem, untrusted-server.key
#                                           the same names, issued by untrusted-ca
#   other-name-server.pem, other-name-server.key
#                                           only elsewhere.invalid, issued by ca
# Keys are EC P-256, certificates are valid for ten years. Files already
# present are kept, so running it again is cheap; it prints nothing unless
# something fails.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 DIR" >&2
    exit 2
fi
dir=$1
mkdir -p "$dir"

# Tests running in parallel may share DIR: let one of them write it.
exec 9>"$dir/.lock"
if command -v flock >/dev/null; then flock 9; fi

tmp=
trap 'if [ -n "$tmp" ]; then rm -rf "$tmp"; fi' EXIT

# Runs a command, showing its chatter only when it fails.
quiet() {
    local out
    if ! out=$("$@" 2>&1); then
        printf '%s\n' "$out" >&2
        return 1
    fi
}

# issue PREFIX CN: writes PREFIXca.{pem,key} and PREFIXserver.{pem,key}.
issue() {
    local prefix=$1 cn=$2 f
    local missing=no
    for f in ca.pem ca.key server.pem server.key; do
        [ -s "$dir/$prefix$f" ] || missing=yes
    done
    [ "$missing" = yes ] || return 0
    # A new authority makes every certificate it issued before useless.
    [ -n "$prefix" ] || rm -f "$dir/other-name-server.pem" "$dir/other-name-server.key"

    tmp=$(mktemp -d "$dir/.pki.XXXXXX")
    cat >"$tmp/openssl.cnf" <<EOF
[req]
distinguished_name = dn
prompt = no
[dn]
CN = $cn
[ca_ext]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server_ext]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid, issuer
EOF
    local key
    for key in ca server; do
        quiet openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$tmp/$key.key"
    done
    quiet openssl req -config "$tmp/openssl.cnf" -new -x509 -days 3650 -sha256 \
        -key "$tmp/ca.key" -extensions ca_ext -out "$tmp/ca.pem"
    quiet openssl req -config "$tmp/openssl.cnf" -new -subj /CN=localhost \
        -key "$tmp/server.key" -out "$tmp/server.csr"
    quiet openssl x509 -req -in "$tmp/server.csr" -days 3650 -sha256 \
        -CA "$tmp/ca.pem" -CAkey "$tmp/ca.key" -set_serial "0x$(openssl rand -hex 8)" \
        -extfile "$tmp/openssl.cnf" -extensions server_ext -out "$tmp/server.pem"
    quiet openssl verify -CAfile "$tmp/ca.pem" "$tmp/server.pem"

    # Certificates last: a complete set is what the check above looks for.
    for f in ca.key server.key ca.pem server.pem; do
        mv -f "$tmp/$f" "$dir/$prefix$f"
    done
    rm -rf "$tmp"
    tmp=
}

# other_name: a certificate from the trusted CA that names another host only.
other_name() {
    [ -s "$dir/other-name-server.pem" ] && [ -s "$dir/other-name-server.key" ] && return 0
    tmp=$(mktemp -d "$dir/.pki.XXXXXX")
    printf '%s\n' "basicConstraints = critical, CA:FALSE" "keyUsage = critical, digitalSignature" \
        "extendedKeyUsage = serverAuth" "subjectAltName = DNS:elsewhere.invalid" >"$tmp/ext.cnf"
    quiet openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$tmp/server.key"
    quiet openssl req -new -subj /CN=elsewhere.invalid -key "$tmp/server.key" -out "$tmp/server.csr"
    quiet openssl x509 -req -in "$tmp/server.csr" -days 3650 -sha256 \
        -CA "$dir/ca.pem" -CAkey "$dir/ca.key" -set_serial "0x$(openssl rand -hex 8)" \
        -extfile "$tmp/ext.cnf" -out "$tmp/server.pem"
    mv -f "$tmp/server.key" "$dir/other-name-server.key"
    mv -f "$tmp/server.pem" "$dir/other-name-server.pem"
    rm -rf "$tmp"
    tmp=
}

issue "" "lexora-bundlix test CA"
issue untrusted- "lexora-bundlix untrusted test CA"
other_name
