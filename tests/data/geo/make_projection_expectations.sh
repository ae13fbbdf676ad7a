#!/bin/sh
# Writes projection_expectations.txt: for each EPSG code and point (x y), the
# latitude and longitude PROJ's cs2cs gives. Run once when points change;
# the tests read the file and need no PROJ.
set -e
cd "$(dirname "$0")"
out=projection_expectations.txt
: > "$out"
while read -r epsg x y; do
  ll=$(echo "$x $y" | cs2cs -f %.10f "EPSG:$epsg" EPSG:4326 | awk '{print $1, $2}')
  echo "$epsg $x $y $ll" >> "$out"
done <<'POINTS'
25830 440000 4474000
25830 720000 4100000
32630 500000 0
32730 300000 6200000
7855 320000 5812000
3857 -412000 4920000
3857 15000000 -4000000
POINTS
