#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package zmconf_<version>_amd64.deb: a Release build into
# build-pkg/ (or $ZM_BUILD_DIR), the desktop files checked, then CPack.
# Prints the package's path on the last line.
#
# --verify  also installs the package (into /usr, through apt), runs the three
#           programs from there and removes the package again.
set -euo pipefail
cd "$(dirname "$0")/.."

verify=no
for a in "$@"; do
  case "$a" in
    --verify) verify=yes ;;
    *) echo "usage: $0 [--verify]" >&2; exit 2 ;;
  esac
done

# dpkg-dev brings dpkg-shlibdeps (the package's dependencies) and CPack needs
# `file` to find the programs in it; the other two check the desktop files.
scripts/install-deps.sh dpkg-dev file desktop-file-utils appstream

build_dir=${ZM_BUILD_DIR:-build-pkg}
# The release date in the AppStream data and the manual pages is the date of
# the last commit, so the same tree gives the same package.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && git rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZM_BUILD_TESTS=OFF -DZM_WERROR=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

# Every option a program's --help lists must be in its manual page.
man_ok=yes
help_runtime=$(mktemp -d)
for program in src/app/zmconf tools/cli/zmconf-cli tools/zmsim/zmsim; do
  name=$(basename "$program")
  help=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$help_runtime "$build_dir/$program" --help 2>/dev/null)
  for option in $(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u); do
    if ! grep -qF -- "${option//-/\\-}" "packaging/man/$name.1.in"; then
      echo "packaging/man/$name.1.in does not describe $option" >&2
      man_ok=no
    fi
  done
done
rm -rf "$help_runtime"
[[ $man_ok == yes ]]

desktop-file-validate packaging/org.example.zmconf.desktop
appstreamcli validate --no-net --pedantic "$build_dir/packaging/org.example.zmconf.metainfo.xml"

rm -f "$build_dir"/zmconf_*.deb
(cd "$build_dir" && cpack --config CPackConfig.cmake)
deb=$(realpath "$build_dir"/zmconf_*_amd64.deb)
dpkg-deb --info "$deb" | sed -n '/Depends:/p;/Recommends:/p'

contents=$(dpkg-deb --contents "$deb")
for program in zmconf zmconf-cli zmsim; do
  if ! grep -q "/usr/bin/$program\$" <<<"$contents"; then
    echo "$deb lacks /usr/bin/$program" >&2
    exit 1
  fi
done

if [[ $verify == yes ]]; then
  if [[ $(id -u) -eq 0 ]]; then SUDO=(); else SUDO=(sudo); fi
  runtime=$(mktemp -d) && chmod 700 "$runtime"
  trap '"${SUDO[@]}" apt-get remove -y -qq zmconf >/dev/null || true; rm -rf "$runtime"' EXIT
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
  export XDG_RUNTIME_DIR=$runtime
  QT_QPA_PLATFORM=offscreen /usr/bin/zmconf --version
  /usr/bin/zmconf-cli --help >/dev/null && echo "zmconf-cli --help: ok"
  /usr/bin/zmsim --help >/dev/null && echo "zmsim --help: ok"
  man -w zmconf zmconf-cli zmsim >/dev/null && echo "manual pages: ok"
fi

echo "$deb"
