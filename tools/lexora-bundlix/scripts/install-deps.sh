#!/usr/bin/env bash
# Installs the Debian packages that building and testing the tool need, when
# any of them is missing.
#   build:  compiler and CMake; libcurl (downloads), OpenSSL (SHA-256),
#           zlib (gzip bodies), zstd (packs), nlohmann-json (index.json)
#   tests:  GoogleTest; python3 and openssl for the loopback servers and their
#           certificates; the zstd, tar and curl commands as independent peers
# Further package names given as arguments are installed too (what the
# benchmarks or the fuzzing alone need).
set -euo pipefail

packages=(g++ cmake make
          libcurl4-openssl-dev libssl-dev zlib1g-dev libzstd-dev nlohmann-json3-dev
          libgtest-dev python3 openssl zstd tar curl "$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
