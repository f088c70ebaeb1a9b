#!/usr/bin/env bash
# The road a user walks with the module on the bundled sample (samples/), through the stand-in
# host's command line: open the project, discover the controller's bus, copy it in, and look at
# what was made. Everything runs on a scratch copy in BUILD_DIR/demo, so samples/ never changes.
# Each step prints what it ran and what ovhost answered; the first step that fails ends the demo
# with its exit code.
#
#   tools/demo.sh [BUILD_DIR]      (default: build; the build must be done)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$root/build}" && pwd)
bin="$build_dir/bin"
scratch="$build_dir/demo"
wine_run=("$root/tools/wine-run" "$build_dir/wineprefix")

# Wine's Z: drive is the machine's root.
windows_path() {
    local path="Z:$1"
    printf '%s' "${path//\//\\}"
}

for built in ovhost.exe paxumecat.zrx; do
    [ -f "$bin/$built" ] || { echo "demo: $bin/$built is not built (make build builds it)" >&2; exit 1; }
done

# The module's copy reads its device profiles from PaxumECAT/DD in its own folder and its
# program files (the chassis' resource description, the discovery's dialogs) from paxumecat.
rm -rf "$scratch"
mkdir -p "$scratch/module" "$scratch/project"
cp "$bin/paxumecat.zrx" "$scratch/module/"
cp -r "$root/samples/profiles/PaxumECAT" "$scratch/module/PaxumECAT"
cp -r "$root/samples/paxumecat" "$scratch/module/paxumecat"
cp -r "$root/samples/controllers" "$scratch/controllers"
cp "$root/samples/project.xml" "$scratch/project/project.xml"

module=$(windows_path "$scratch/module/paxumecat.zrx")
project=$(windows_path "$scratch/project/project.xml")
controller=$(windows_path "$scratch/controllers/127.0.0.40.xml")
target='Line Controller'
master="$target/EtherCAT Master"

"${wine_run[@]}" start
trap '"${wine_run[@]}" stop' EXIT

step=0
# step TITLE ARGUMENT...: runs ovhost with the arguments (and the module's copy) under a heading.
step() {
    local title=$1
    shift
    step=$((step + 1))
    printf '\n== %d. %s\n$ ovhost' "$step" "$title"
    printf " '%s'" "$@"
    printf '\n\n'
    local status=0
    "${wine_run[@]}" "$bin/ovhost.exe" "$@" --module "$module" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "demo: step $step ($title) failed with exit code $status" >&2
        exit "$status"
    fi
}

echo "The sample project, the controller description and the module's copy are in $scratch."

step 'The project as it is opened: a real-time target with one master, nothing on its bus' \
    open "$project" --tree
step 'What discovery finds on the controller'"'"'s bus, against the project' \
    discover "$project" "$master" --controller "$controller" --list
step 'Every device copied in: each item made, then the project saved' \
    discover "$project" "$master" --controller "$controller" --copy all
step 'The project after the copy' \
    open "$project" --tree
step 'Discovery again: every device matches the project now' \
    discover "$project" "$master" --controller "$controller" --list
step 'The servo drive'"'"'s properties: its identity, PDOs and the init commands of its profile' \
    props "$project" "$master/Device4"
step 'The expansion chassis'"'"' hardware resource tree, from its resource description' \
    restree "$project" "$master/Device6"

printf '\nThe demo ran every step; the project it made is %s.\n' "$scratch/project/project.xml"
