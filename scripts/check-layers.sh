#!/usr/bin/env bash
# Fails when a core library includes widgets or OpenGL: cores must run without windows.
cd "${1:-.}" || exit 2
hits=$(grep -rnE '#include *<(QtWidgets|QtOpenGL|QOpenGL|QWidget|QDialog|QMessageBox|QApplication)' \
        */core 2>/dev/null)
if [ -n "$hits" ]; then echo "core folders must not use widgets or OpenGL:"; echo "$hits"; exit 1; fi
echo "layers ok"
