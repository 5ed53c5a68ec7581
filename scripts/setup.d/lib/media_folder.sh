# Sourced by the scripts that generate a media folder of the local stand-in. A finished folder carries a stamp
# and is left alone; a new one is made in a temporary folder beside it and moved into place whole, so an
# interrupted run leaves nothing half made.
#
#     media_folder_begin "$here/.deps/media/long" .generated-v1 "setup: ..."   # exits when the folder is finished
#     ... write into "$tmp" ...
#     media_folder_finish

media_folder_begin() {
  media_target=$1
  media_stamp=$2
  [ -f "$media_target/$media_stamp" ] && exit 0
  echo "$3"
  mkdir -p "$(dirname "$media_target")"
  tmp=$(mktemp -d "$media_target.XXXXXX")
  trap 'rm -rf "$tmp"' EXIT
}

media_folder_finish() {
  touch "$tmp/$media_stamp"
  rm -rf "$media_target"
  mv "$tmp" "$media_target"
  chmod 755 "$media_target"
  trap - EXIT
}
