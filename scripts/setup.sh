#!/usr/bin/env bash
# Installs every Debian package that building, running and testing MORVIK needs.
# Idempotent and non-interactive; runs as root or through sudo.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-charts-dev
  qtkeychain-qt6-dev libsimdjson-dev nlohmann-json3-dev uuid-dev libgl-dev libxxhash-dev
  libexpat1-dev
  libbenchmark-dev
  # fuzz programs: Clang with libFuzzer and the sanitizers
  clang libclang-rt-14-dev
  # runtime QML modules and translations
  qml6-module-qtquick qml6-module-qtqml qml6-module-qtqml-workerscript
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qt-labs-platform qml6-module-qtcharts qml6-module-qttest
  qt6-qpa-plugins qt6-translations-l10n
  fonts-material-design-icons-iconfont fonts-wqy-microhei
  # colour emoji in names (the fallback of every font, see src/index/app_fonts.cpp)
  fonts-noto-color-emoji
  # tests: real daemons, credential store, screens
  transmission-daemon transmission-cli qbittorrent-nox aria2 mktorrent python3
  dbus dbus-bin gnome-keyring xvfb xauth
  # the keyring's unlock prompt on a private display, answered by the tests' keystrokes
  gcr xdotool
  # tests: Debian 13's daemons, in a root that scripts/daemons/debian13_root.sh makes
  debootstrap
  # sample feeds of other programs, served to the feed loader
  libxml-rss-perl golang-github-mmcdole-gofeed-dev
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
# The packaged daemon must not run as a system service: the tests start their own.
if command -v systemctl >/dev/null 2>&1 && systemctl is-active --quiet transmission-daemon 2>/dev/null; then
  "${sudo_cmd[@]}" systemctl stop transmission-daemon || true
fi
echo "setup: installed ${#missing[@]} packages"
