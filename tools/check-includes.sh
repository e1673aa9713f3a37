#!/bin/sh
# Every include of the library's own code points down its floors:
#   include/ <- platform/ <- device/ <- core/ <- drivers/shared/ <- drivers/<model>/ <- api/
# A file may include its own floor and the floors below it. The simulator sits on the public
# headers alone, vqscan on those and the simulator; tests, benchmarks and fuzz targets may
# include anything. Prints every include that points up and exits 1 if there is one.
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

floor() {  # the floor of a path, or nothing for the folders outside the library
    case $1 in
        include/*) echo 0 ;;
        platform/*) echo 1 ;;
        device/*) echo 2 ;;
        core/*) echo 3 ;;
        drivers/shared/*) echo 4 ;;
        drivers/*) echo 5 ;;
        api/*) echo 6 ;;
        *) echo "" ;;
    esac
}

status=0
for file in $(find include platform device core drivers api sim tools -type f \
                   \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) | sort); do
    grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
    sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1 \2/' > /tmp/check-includes.$$
    while read -r line target; do
        case $target in
            tolmarix.h|tolmarix_platform.h) target=include/$target ;;
        esac
        case $file in
            sim/*) case $target in include/*|sim/*) continue ;; esac
                   echo "$file:$line: the simulator includes $target"; status=1; continue ;;
            tools/*) case $target in include/*|sim/*|tools/*) continue ;; esac
                     echo "$file:$line: vqscan includes $target"; status=1; continue ;;
        esac
        from=$(floor "$file"); to=$(floor "$target")
        if [ -z "$to" ]; then
            [ -f "$target" ] || [ -f "$(dirname "$file")/$target" ] && continue
            echo "$file:$line: includes $target, which is not in the library"; status=1
        elif [ "$to" -gt "$from" ]; then
            echo "$file:$line: includes $target, a floor above its own"; status=1
        fi
    done < /tmp/check-includes.$$
done
rm -f /tmp/check-includes.$$
exit $status
