#!/usr/bin/env bash
# Fails when a source includes a header of a layer it may not use, or a Qt
# module above its level. The compiler alone cannot tell: every folder of src/
# is on every target's include path, and so is the top of Qt's headers, where
# <QtWidgets/QWidget> resolves even for a target that never links Qt Widgets.
#
# Runs from the source top (or the one given) with nothing but bash, find,
# grep and awk; no build tree and no git. Prints one line per offending include
# and exits 1.
#   scripts/check-layers.sh [source-top]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# One row per place of sources: the first row whose place is a prefix of a
# file's path (without its extension) holds for it, so a file named alone comes
# before its folder. An include "x/Y.h" belongs to the row of src/x/Y.
#   Qt: none (the standard library only), gui (Core, Gui and Svg, never
#   Widgets or PrintSupport) or widgets (any module).
#   uses: the rows (named by their place below src/ or the top) whose headers
#   it may include besides its own.
layers='
src/dataset                      none
src/files                        none     dataset
src/analysis                     none     dataset files
src/survey                       none     dataset files analysis
src/launcher                     none
src/media                        gui
src/chart/PieChartView           widgets  dataset files analysis chart
src/chart/ChartPrinting          widgets  dataset files analysis chart
src/chart                        gui      dataset files analysis
src/session                      gui      dataset files analysis launcher chart
src/chartoptions                 widgets  dataset files analysis chart session
src/app                          widgets  dataset files analysis survey launcher media chart chart/PieChartView chart/ChartPrinting session chartoptions
src/guide                        widgets  dataset files analysis survey launcher media chart chart/PieChartView chart/ChartPrinting session chartoptions app
src/cli                          gui      dataset files analysis survey chart
src/packaging                    gui
tests/support                    none     dataset files analysis
tests/dataset                    none     support dataset
tests/files                      none     support dataset files
tests/analysis                   none     support dataset files analysis
tests/survey                     none     support dataset files analysis survey
tests/launcher                   none     support launcher
tests/fuzz/StartUpClipFuzz       gui      support media
tests/fuzz                       none     support dataset files analysis
tests/packaging                  none     support dataset files analysis cli
tests/cli                        none     support dataset files analysis survey cli
tests/media                      gui      support media
tests/chart/PieChartViewTest     widgets  support dataset files analysis chart chart/PieChartView chart/ChartPrinting
tests/chart                      gui      support dataset files analysis chart
tests/session                    gui      support dataset files analysis launcher chart session
tests/chartoptions               widgets  support dataset files analysis launcher media chart chart/PieChartView chart/ChartPrinting session chartoptions app
tests/app                        widgets  support dataset files analysis survey launcher media chart chart/PieChartView chart/ChartPrinting session chartoptions app
tests/guide                      widgets  support guide
bench                            widgets  dataset files analysis survey launcher media chart chart/PieChartView chart/ChartPrinting session chartoptions app
'

# The unprefixed class headers of Qt Widgets and Qt PrintSupport, where the Qt
# headers are installed; without them only <QtWidgets/...> forms are caught.
widget_headers=$(
  for dir in /usr/include/*/qt6 /usr/include/qt6; do
    for module in QtWidgets QtPrintSupport; do
      [[ -d $dir/$module ]] && ls "$dir/$module"
    done
  done 2>/dev/null | grep '^Q' | sort -u | tr '\n' ' ' || true
)

places=()
for place in src tests bench; do
  [[ -d $place ]] && places+=("$place")
done
find "${places[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' /dev/null |
  awk -v layers="$layers" -v widgetHeaders="$widget_headers" '
    BEGIN {
      rows = split(layers, lines, "\n")
      count = 0
      for (i = 1; i <= rows; ++i) {
        fields = split(lines[i], f, " ")
        if (fields == 0)
          continue
        ++count
        place[count] = f[1]
        qt[count] = f[2]
        name = f[1]
        sub(/^src\//, "", name)
        sub(/^tests\/support$/, "support", name)
        rowName[count] = name
        known[name] = 1
        for (j = 3; j <= fields; ++j)
          allowed[count, f[j]] = 1
      }
      split(widgetHeaders, w, " ")
      for (i in w)
        isWidgetHeader[w[i]] = 1
      failed = 0
    }
    # The row of a path without its extension, or 0.
    function rowOf(path,   stem, i) {
      stem = path
      sub(/\.[^.\/]*$/, "", stem)
      for (i = 1; i <= count; ++i)
        if (stem == place[i] || index(stem, place[i] "/") == 1)
          return i
      return 0
    }
    function fail(message) {
      print message
      failed = 1
    }
    {
      # file:line:text, and a file name never holds a colon here.
      file = $0
      sub(/:.*/, "", file)
      text = $0
      sub(/^[^:]*:[^:]*:/, "", text)
      row = rowOf(file)
      if (row == 0) {
        if (!(file in unplaced))
          fail(file ": its folder has no row in the table of scripts/check-layers.sh")
        unplaced[file] = 1
        next
      }
      layer = rowName[row]
      sub(/^tests\//, "tests of ", layer)
      if (match(text, /"[^"]*"/)) {
        header = substr(text, RSTART + 1, RLENGTH - 2)
        # Headers beside the file, or in a folder a test target adds, are no
        # layer of src/.
        if (index(header, "/") == 0 || header ~ /^\.\.?\//)
          next
        top = header
        sub(/\/.*/, "", top)
        if (!(top in known) && top != "support")
          next
        target = rowOf((top == "support" ? "tests/" : "src/") header)
        targetName = target ? rowName[target] : top
        if (target != row && !allowed[row, targetName])
          fail(file ": includes \"" header "\": " layer " may not use " targetName)
      } else if (match(text, /<[^>]*>/)) {
        header = substr(text, RSTART + 1, RLENGTH - 2)
        if (header !~ /^[Qq]/)
          next
        if (qt[row] == "none")
          fail(file ": includes <" header ">: " layer " may not use Qt")
        else if (qt[row] == "gui" && (header ~ /^Qt(Widgets|PrintSupport)\// ||
                                      header in isWidgetHeader))
          fail(file ": includes <" header ">: " layer " may not use Qt Widgets or Qt PrintSupport")
      }
    }
    END { exit failed }
  '
