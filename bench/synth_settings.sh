#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# The synthesiser's candidate settings against the game's: renders every shipped song under
# each (bench/synth_bench), then compares each render with the game's setting by sox: the
# level (RMS and peak, dBFS), what is left when the game's render is subtracted (the
# difference's RMS below the music's, dB; same sample rate only), and the level in octave
# bands up to 16 kHz, the largest change of any band.
#   bench/synth_settings.sh [BUILD [RENDERS]]
# BUILD defaults to build-bench (as tools/bench.sh makes it); RENDERS, a folder that an earlier
# `synth_bench --keep RENDERS` filled, is compared without rendering again.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
if [ -n "${2:-}" ]; then
  renders=$2
else
  renders=$(mktemp -d)
  trap 'rm -rf "$renders"' EXIT
  "$build/bench/synth_bench" --keep "$renders"
fi

rate_of() { case $1 in rate22050-*) echo 22050 ;; rate32000-*) echo 32000 ;; *) echo 44100 ;; esac; }
raw() { echo "-t f32 -r $(rate_of "$(basename "$1")") -c 2 $1"; }
# One figure of sox's stats for a render, through an optional effect chain.
stat() {  # file, stats line name, effects...
  local file=$1 name=$2
  shift 2
  # shellcheck disable=SC2046
  sox $(raw "$file") -n "$@" stats 2>&1 | awk -v n="$name" '$0 ~ "^"n {print $4}'
}
bands=(31 63 125 250 500 1000 2000 4000 8000 16000)
band_levels() {  # file: RMS dB of each octave band, cut at the rate's limit; -120 beyond it
  local file=$1 out=() limit low high
  limit=$(($(rate_of "$(basename "$file")") * 49 / 100))
  for centre in "${bands[@]}"; do
    low=$((centre * 7 / 10))
    high=$((centre * 14 / 10 < limit ? centre * 14 / 10 : limit))
    if [ "$low" -ge "$limit" ]; then
      out+=(-120)
    else
      out+=("$(stat "$file" "RMS lev dB" sinc "$low-$high")")
    fi
  done
  echo "${out[@]}"
}

printf '\n%-10s %-12s %9s %9s %12s %16s\n' candidate song "RMS dB" "peak dB" "difference" "worst band, dB"
for song in SFX/Menu/*.mid; do
  name=$(basename "$song" .mid)
  read -ra base <<<"$(band_levels "$renders/game-$name.f32")"
  base_rms=$(stat "$renders/game-$name.f32" "RMS lev dB")
  for render in "$renders"/*-"$name".f32; do
    candidate=$(basename "$render" "-$name.f32")
    rms=$(stat "$render" "RMS lev dB")
    peak=$(stat "$render" "Pk lev dB")
    difference="-"
    if [ "$(rate_of "$(basename "$render")")" = 44100 ] && [ "$candidate" != game ]; then
      # shellcheck disable=SC2046
      left=$(sox -m -v 1 $(raw "$render") -v -1 $(raw "$renders/game-$name.f32") -n stats 2>&1 |
        awk '/^RMS lev dB/ {print $4}')
      difference=$(awk -v a="$left" -v b="$base_rms" 'BEGIN {printf "%.1f", a - b}')
    fi
    read -ra level <<<"$(band_levels "$render")"
    worst=$(for i in "${!bands[@]}"; do
      awk -v a="${level[$i]}" -v b="${base[$i]}" -v c="${bands[$i]}" \
        'BEGIN {d = a - b; printf "%.2f %s\n", (d < 0 ? -d : d), c}'
    done | sort -g | tail -1)
    printf '%-10s %-12s %9s %9s %12s %16s\n' "$candidate" "$name" "$rms" "$peak" "$difference" \
      "${worst% *} at ${worst#* } Hz"
  done
done
