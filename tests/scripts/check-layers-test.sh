#!/bin/sh
# The layer check on small trees: each wrong include is named with its file
# and the rule it breaks, and a tree that keeps to the layers passes.
#   check-layers-test.sh PATH/TO/check-layers.sh
set -eu
check=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

put() { mkdir -p "$root/$(dirname "$1")"; printf '%s\n' "$2" > "$root/$1"; }

# Allowed: down the layers, a header beside the file, the standard library,
# Qt Gui in the session, Qt Widgets in the window, the tests' support.
put src/analysis/Good.cpp '#include "analysis/Good.h"
#include "files/ProjectFile.h"
#include "Local.h"
#include <vector>'
put src/session/Good.cpp '#include "chart/PieChart.h"
#include <QtGui/QColor>
#include <QString>'
put src/app/Good.cpp '#include "session/Page.h"
#include "chart/PieChartView.h"
#include <QtWidgets/QWidget>'
put tests/analysis/GoodTest.cpp '#include "support/ExampleProjects.h"
#include "analysis/AnalysisRun.h"
#include <gtest/gtest.h>'
"$check" "$root" > "$root/out" 2>&1 || fail "a tree that keeps to the layers failed: $(cat "$root/out")"

expect() {
  grep -qxF "$1" "$root/out" || fail "expected \"$1\" in: $(cat "$root/out")"
}

put src/analysis/Up.cpp '#include "session/Page.h"'
put src/session/Widget.cpp '#include <QtWidgets/QWidget>'
put src/chart/View.cpp '#  include   "chart/PieChartView.h"'
put src/files/Qt.h '#include <QFile>'
put tests/session/WindowTest.cpp '#include "app/TMainForm.h"'
put src/newplace/Any.cpp '#include "dataset/NestedDataset.h"'
if "$check" "$root" > "$root/out" 2>&1; then
  fail "wrong includes passed"
fi
expect 'src/analysis/Up.cpp: includes "session/Page.h": analysis may not use session'
expect 'src/session/Widget.cpp: includes <QtWidgets/QWidget>: session may not use Qt Widgets or Qt PrintSupport'
expect 'src/chart/View.cpp: includes "chart/PieChartView.h": chart may not use chart/PieChartView'
expect 'src/files/Qt.h: includes <QFile>: files may not use Qt'
expect 'tests/session/WindowTest.cpp: includes "app/TMainForm.h": tests of session may not use app'
expect 'src/newplace/Any.cpp: its folder has no row in the table of scripts/check-layers.sh'
[ "$(wc -l < "$root/out")" -eq 6 ] || fail "more than the wrong includes were named: $(cat "$root/out")"
echo "check-layers: all cases passed"
