#!/usr/bin/env bash
# Fails when a domain or service library includes a widget header.
src=${1:?source folder}
hits=$(grep -rnE '#include *[<"](QtWidgets|QtPrintSupport/QPrintDialog|QWidget|QDialog|QMessageBox|QApplication|QMainWindow|QPushButton|QFileDialog|QInputDialog)' \
  "$src" --include='*.h' --include='*.cpp' | grep -vE "^$src/(ui|app)/" || true)
if [ -n "$hits" ]; then
  echo "Widget headers in domain code:"; echo "$hits"; exit 1
fi
echo "layering ok"
