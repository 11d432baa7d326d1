#!/usr/bin/env bash
# Writes root_certificates.pem, the public root certificates built into the
# program, from the Mozilla set that Debian's ca-certificates package ships in
# /usr/share/ca-certificates/mozilla/ (the committed file comes from version
# 20230311+deb12u1). Run it by hand when the set should be renewed, and name the
# new version in the README.
set -euo pipefail
cd "$(dirname "$0")"
dpkg-query -W -f='ca-certificates ${Version}\n' ca-certificates
export LC_ALL=C  # the files in byte order of their names
cat /usr/share/ca-certificates/mozilla/*.crt > root_certificates.pem
grep -c 'BEGIN CERTIFICATE' root_certificates.pem
