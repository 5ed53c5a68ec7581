#!/usr/bin/env bash
# Generates the keys of the local stand-in service into DIR (a build folder, never committed):
#   config-signing.key      Ed25519 private key that signs the configuration
#   config-signing.keyid    its key id: the first 16 hex digits of SHA-256 of the raw public key
#   config-signing.b64url   the raw 32-byte public key, base64url without padding
#   ca.pem, ca.key          a test certificate authority
#   server.pem, server.key  the server certificate for 127.0.0.1 and 127.0.0.2, issued by that authority
# Does nothing when DIR is complete; writes into a temporary folder first so an interrupted run leaves nothing.
set -euo pipefail
dir=$1
[ -f "$dir/server.pem" ] && exit 0
umask 077
mkdir -p "$(dirname "$dir")"
tmp=$(mktemp -d "$dir.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

openssl genpkey -algorithm ed25519 -out config-signing.key 2>/dev/null
openssl pkey -in config-signing.key -pubout -outform DER | tail -c 32 > config-signing.pub
sha256sum config-signing.pub | cut -c1-16 | tr -d '\n' > config-signing.keyid
base64 -w0 config-signing.pub | tr '+/' '-_' | tr -d '=\n' > config-signing.b64url
rm config-signing.pub

ec=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256)
openssl req -x509 "${ec[@]}" -days 3650 -keyout ca.key -out ca.pem -subj "/O=TAVIRELO/CN=TAVIRELO Test Root CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -new "${ec[@]}" -keyout server.key -out server.csr -subj "/O=TAVIRELO/CN=127.0.0.1" 2>/dev/null
cat > server.ext <<EXT
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,IP:127.0.0.2,DNS:localhost
EXT
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -sha256 -days 397 \
  -extfile server.ext -out server.pem 2>/dev/null
rm -f server.csr server.ext ca.srl
chmod 644 ca.pem server.pem config-signing.keyid config-signing.b64url

rm -rf "$dir"
mv "$tmp" "$dir"
trap - EXIT
