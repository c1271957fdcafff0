#!/usr/bin/env bash
# Keeps the layers apart; prints every offending line and fails when
#  - a core library includes widgets or OpenGL (cores must run without windows);
#  - a core library includes a header of a widgets folder (dependencies point widgets -> core);
#  - a widgets folder reaches the database itself (SQL, the db cursors, the open database):
#    windows call core functions for that;
#  - a folder includes a header of a folder above it (the order of CMakeLists.txt, bottom up):
#    dependencies run one way only.
cd "${1:-.}" || exit 2
status=0

report() { # title, hits
    if [ -n "$2" ]; then
        echo "$1"
        echo "$2"
        status=1
    fi
}

sources() { # folder pattern: the C++ sources under it
    find $1 \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort
}

mapfile -t core_files < <(sources '*/core')
mapfile -t widgets_files < <(sources '*/widgets')

hits=$(grep -nE '#include *<(QtWidgets|QtOpenGL|QOpenGL|QWidget|QDialog|QMessageBox|QApplication)' \
            "${core_files[@]}" /dev/null)
report "core folders must not use widgets or OpenGL:" "$hits"

# Header names are unique across the folders (includes are by bare name); a name that is also a
# core header is left out so that the check never blames the wrong file.
mapfile -t widgets_headers < <(comm -23 <(for f in */widgets/*.h; do basename "$f"; done | sort -u) \
                                        <(for f in */core/*.h; do basename "$f"; done | sort -u))
if [ ${#widgets_headers[@]} -gt 0 ]; then
    pattern=$(printf '%s\n' "${widgets_headers[@]}" | sed 's/\./\\./g' | paste -sd'|')
    hits=$(grep -nE "#include *[\"<]($pattern)[\">]" "${core_files[@]}" /dev/null)
    report "core folders must not include headers of a widgets folder:" "$hits"
fi

hits=$(grep -nE 'QSql(Query|Database|Record|TableModel|QueryModel)|#include *[<"](tablecursor|queryrecordset|database)\.h[>"]|db::(current|Tb) *\(|db::(Cursor|Recordset)\b|(->|\.)execute *\(' \
            "${widgets_files[@]}" /dev/null)
report "widgets folders must not reach the database (call a core function instead):" "$hits"

modules=(db common ui scene geometry catalogue orders exchange app)
for ((i = 0; i < ${#modules[@]} - 1; i++)); do
    m=${modules[$i]}
    mapfile -t above < <(for l in "${modules[@]:i+1}"; do ls "$l"/core/*.h "$l"/widgets/*.h 2>/dev/null; done |
                             xargs -rn1 basename | sort -u |
                             comm -23 - <(ls "$m"/core/*.h "$m"/widgets/*.h 2>/dev/null | xargs -rn1 basename | sort -u))
    [ ${#above[@]} -gt 0 ] || continue
    pattern=$(printf '%s\n' "${above[@]}" | sed 's/\./\\./g' | paste -sd'|')
    mapfile -t own < <(sources "$m")
    hits=$(grep -nE "#include *[\"<]($pattern)[\">]" "${own[@]}" /dev/null)
    report "$m must not include headers of the folders above it:" "$hits"
done

[ $status -eq 0 ] && echo "layers ok (${#core_files[@]} core and ${#widgets_files[@]} widgets sources)"
exit $status
