# Shared by journey_test.sh and tolerance_test.sh (sourced, not run): the camera pictures the scan
# is fed with, and one step of the journey as one process of the app.

# journey_views FOLDER SOURCE_DIR PAGE_VIEW: the Tamo page on a desk, the Kesta page on cloth and
# the desk without a page, as the script's "ar frame views/..." reads them. The pages are seen
# from their lower edge (tilt axis about 180 degrees), as by a person at the desk.
journey_views() {
  local folder=$1 pages=$2/content/pages pageview=$3
  mkdir -p "$folder"
  "$pageview" --out "$folder/none.png" --size 1280x720 --seed 7 --noise 2
  "$pageview" --page "$pages/Tamo.png" --out "$folder/tamo.png" --size 1280x720 --seed 7 --noise 2 \
    --tilt 40 --tilt-axis 180 --roll -8 --height 0.8
  "$pageview" --page "$pages/Kesta.png" --out "$folder/kesta.png" --size 1280x720 --seed 3 --noise 2 \
    --background cloth --tilt 30 --tilt-axis 200 --roll 6 --height 0.8
}

# journey_step EXE window|headless CONTENT PREFS SCRIPT LOG: runs one script in the current folder
# (its screenshots land there) with fixed 1/32 s steps; the trace goes to LOG.trace, the output
# to LOG.out, which is printed when the run fails.
journey_step() {
  local exe=$1 mode=$2 content=$3 prefs=$4 script=$5 log=$6
  local args=(--content "$content" --prefs "$prefs" --size 1280x720 --step 0.03125
              --trace "$log.trace" --script "$script")
  [ "$mode" = window ] || args=(--headless "${args[@]}")
  if ! "$exe" "${args[@]}" >"$log.out" 2>&1; then
    cat "$log.out"
    echo "FAIL: $(basename "$script")"
    return 1
  fi
  # Without a display the app goes on headless; a window run must have had its window.
  if [ "$mode" = window ] && grep -q "running headless" "$log.out"; then
    cat "$log.out"
    echo "FAIL: $(basename "$script") opened no window"
    return 1
  fi
}
