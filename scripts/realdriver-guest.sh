#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the small machine the real-driver tests run: Debian's own kernel with
# its USB-serial drivers, booted under QEMU, with this computer's root shared
# read-only over 9p so that the guest runs the build and the host's libraries
# as they are.
#
#   realdriver-guest.sh prepare CACHE   kernel and initramfs into CACHE (kept)
#
# The kernel package is only downloaded and unpacked into CACHE, never
# installed: the host's own kernel stays what it is. The guest's /init mounts
# the host's root, a writable share for the test's jobs at the path given on
# the kernel command line (zmjobs=PATH), then proc, sysfs, devtmpfs, devpts
# and tmpfs for /run and /tmp inside it (showing again the folders named by
# zmkeep=PATH[:PATH], the build, where they lie there), starts udev in that chroot and runs
# every PATH/N.job it finds, writing N.out and N.rc beside it.
set -euo pipefail

cmd=${1:-}
cache=${2:-}
if [[ $cmd != prepare || -z $cache ]]; then
  echo "usage: $0 prepare CACHE" >&2
  exit 2
fi
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

modules=(usb-common usbcore xhci-hcd xhci-pci usbserial ftdi_sio
  virtio_ring virtio virtio_pci_modern_dev virtio_pci_legacy_dev virtio_pci
  netfs fscache 9pnet 9pnet_virtio 9p)

# The kernel the metapackage stands for today; a cache made for it is reused.
kpkg=$(apt-cache depends linux-image-amd64 2>/dev/null |
  sed -n 's/^ *Depends: \(linux-image-[0-9].*-amd64\)$/\1/p' | head -n1)
if [[ -z $kpkg ]]; then
  # An old package list, or none yet: whatever was unpacked before.
  kpkg=$(cat "$cache/kernel.name" 2>/dev/null || true)
fi
if [[ -z $kpkg ]]; then
  echo "realdriver-guest: no kernel package known (run apt-get update)" >&2
  exit 1
fi

# The guest's /init changes with this script: a cache made by another one is made anew.
initver=2
if [[ $(cat "$cache/kernel.name" 2>/dev/null) != "$kpkg" || $(cat "$cache/init.version" 2>/dev/null) != "$initver" ||
  ! -s $cache/vmlinuz || ! -s $cache/initrd.cpio.gz ]]; then
  rm -rf "$cache/deb" "$cache/root" "$cache/initrd" "$cache"/*.deb
  mkdir -p "$cache/deb"
  # A mirror that fails once is tried again before the tests give up.
  for try in 1 2 3; do
    (cd "$cache/deb" && apt-get download -q "$kpkg" 2>&1 | grep -v "^W: Download is performed unsandboxed" >&2 || true)
    deb=$(ls "$cache"/deb/*.deb 2>/dev/null | head -n1)
    [[ -n $deb ]] && break
    sleep $((try * 5))
  done
  if [[ -z $deb ]]; then
    echo "realdriver-guest: could not download $kpkg" >&2
    exit 1
  fi
  dpkg-deb -x "$deb" "$cache/root"
  kver=${kpkg#linux-image-}
  cp "$cache/root/boot/vmlinuz-$kver" "$cache/vmlinuz"

  busybox=/bin/busybox
  ir=$cache/initrd
  mkdir -p "$ir"/{bin,dev,proc,sys,host,lib/modules}
  cp "$busybox" "$ir/bin/busybox"
  for m in "${modules[@]}"; do
    ko=$(find "$cache/root/lib/modules/$kver" -name "$m.ko" -print -quit)
    if [[ -z $ko ]]; then
      echo "realdriver-guest: module $m not in $kpkg" >&2
      exit 1
    fi
    cp "$ko" "$ir/lib/modules/"
  done
  printf '%s\n' "${modules[@]}" >"$ir/lib/modules/order"
  cat >"$ir/init" <<'EOF'
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for m in $(cat /lib/modules/order); do insmod /lib/modules/$m.ko || echo "zmguest: insmod $m failed"; done
jobs=$(sed -n 's/.*zmjobs=\([^ ]*\).*/\1/p' /proc/cmdline)
keep=$(sed -n 's/.*zmkeep=\([^ ]*\).*/\1/p' /proc/cmdline)
mount -t 9p -o trans=virtio,version=9p2000.L,ro host /host || { echo "zmguest: no host root"; poweroff -f; }
# The host's root once more, for the folders the tmpfs below will hide.
mkdir -p /below && mount -o bind /host /below
mount -t proc proc /host/proc
mount -t sysfs sys /host/sys
mount -t devtmpfs dev /host/dev
mkdir -p /host/dev/pts /host/dev/shm
mount -t devpts -o gid=5,mode=620,ptmxmode=666 devpts /host/dev/pts
mount -t tmpfs -o mode=1777 tmpfs /host/dev/shm
mount -t tmpfs -o mode=755 tmpfs /host/run
mkdir -p /host/run/lock /host/run/udev && chmod 1777 /host/run/lock
mount -t tmpfs -o mode=1777 tmpfs /host/tmp
# A build that lies under /tmp or /run (a clone made there) is shown again.
for k in $(echo "$keep" | tr ':' ' '); do
  case "$k" in
    /tmp/* | /run/*) { mkdir -p "/host$k" && mount -o bind "/below$k" "/host$k"; } || echo "zmguest: cannot keep $k" ;;
  esac
done
# Last: the share may lie under /tmp or /run.
mkdir -p /host$jobs 2>/dev/null
mount -t 9p -o trans=virtio,version=9p2000.L,rw jobs /host$jobs || { echo "zmguest: no job share"; poweroff -f; }
exec chroot /host /bin/sh -c '
  SYSTEMD_IGNORE_CHROOT=1 /lib/systemd/systemd-udevd --daemon
  udevadm trigger --action=add
  udevadm settle --timeout=20
  cd "$0" || exit 1
  echo "zmguest: ready"
  : >ready
  while :; do
    for j in *.job; do
      [ -e "$j" ] || continue
      n=${j%.job}
      mv "$j" "$n.run"
      ( sh "$n.run" >"$n.out" 2>&1 </dev/null; echo $? >"$n.rc.part"; mv "$n.rc.part" "$n.rc" ) &
    done
    sleep 0.05
  done' "$jobs"
EOF
  chmod +x "$ir/init"
  (cd "$ir" && find . | /bin/busybox cpio -o -H newc 2>/dev/null | gzip -1 >"$cache/initrd.cpio.gz")
  rm -rf "$cache/root" "$cache/deb" "$ir"
  echo "$kpkg" >"$cache/kernel.name"
  echo "$initver" >"$cache/init.version"
fi
echo "$cache"
