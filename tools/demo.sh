#!/usr/bin/env bash
# The road a user walks with the module on the bundled sample (samples/), through the stand-in
# host's command line: open the project, discover the controller's bus, copy it in, look at what
# was made, deploy it, read it back into an emptied copy, and compare. Everything runs on a
# scratch copy in BUILD_DIR/demo, so samples/ never changes.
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
mkdir -p "$scratch/module" "$scratch/project" "$scratch/uploaded" "$scratch/shared/DeploymentFramework"
cp "$bin/paxumecat.zrx" "$scratch/module/"
cp -r "$root/samples/profiles/PaxumECAT" "$scratch/module/PaxumECAT"
cp -r "$root/samples/paxumecat" "$scratch/module/paxumecat"
cp -r "$root/samples/controllers" "$scratch/controllers"
cp "$root/samples/project.xml" "$scratch/project/project.xml"
# The emptied copy that the deployment is read back into: the sample as it was, no bus.
cp "$root/samples/project.xml" "$scratch/uploaded/project.xml"
# The module loads the host's deployment framework from "DeploymentFramework" in the shared
# folder that the installer's registry value names.
cp "$bin/qxdp_host_end.dll" "$scratch/shared/DeploymentFramework/"

module=$(windows_path "$scratch/module/paxumecat.zrx")
project=$(windows_path "$scratch/project/project.xml")
controller=$(windows_path "$scratch/controllers/127.0.0.40.xml")
target='Line Controller'
master="$target/EtherCAT Master"

installer_key='HKLM\Software\Quorvex\Common\Installer'
"${wine_run[@]}" start
# The registry value is the prefix's, which the tests share (so the demo and make test do not run
# at once): the demo puts back what it found, and removes the key when it made it.
key_existed=0
"${wine_run[@]}" reg query "$installer_key" >/dev/null 2>&1 && key_existed=1
previous_shared=$("${wine_run[@]}" reg query "$installer_key" /v QXSHAREDDIR 2>/dev/null |
    sed -n 's/^.*QXSHAREDDIR[[:space:]]*REG_SZ[[:space:]]*//p' | tr -d '\r' || true)
restore() {
    if [ "$key_existed" -eq 0 ]; then
        "${wine_run[@]}" reg delete "$installer_key" /f >/dev/null 2>&1 || true
    elif [ -n "$previous_shared" ]; then
        "${wine_run[@]}" reg add "$installer_key" /v QXSHAREDDIR /d "$previous_shared" /f >/dev/null 2>&1 || true
    else
        "${wine_run[@]}" reg delete "$installer_key" /v QXSHAREDDIR /f >/dev/null 2>&1 || true
    fi
    "${wine_run[@]}" stop
}
trap restore EXIT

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

# Deployment: checked against the controller, which the RPC client finds by the target's address
# in QXECATRPC_CONTROLLER_DIR.
deployed=$(windows_path "$scratch/deployed")
uploaded=$(windows_path "$scratch/uploaded/project.xml")
export QXECATRPC_CONTROLLER_DIR
QXECATRPC_CONTROLLER_DIR=$(windows_path "$scratch/controllers")
"${wine_run[@]}" reg add "$installer_key" /v QXSHAREDDIR /d "$(windows_path "$scratch/shared")" /f >/dev/null

step 'The configuration deployed: one file per master, slave and module, and the manifest' \
    deploy "$project" "$target" --out "$deployed"
step 'The deployment read back into an emptied copy of the sample project' \
    upload "$uploaded" "$target" --from "$deployed"
step 'The copy after the upload' \
    open "$uploaded" --tree
step 'The copy compared with the deployment' \
    compare "$uploaded" "$target" --with "$deployed"
step 'A change in the copy: a second servo drive, from the device catalog, at the next position' \
    new "$uploaded" "$master" '0xE3B710:0x200:0x10002'
step 'The compare shows the change: the new drive is not deployed' \
    compare "$uploaded" "$target" --with "$deployed"

printf '\nThe demo ran every step; the project it made is %s.\n' "$scratch/project/project.xml"
