#!/bin/sh
# Checks what lv2info reports for the built LV2 bundle, with LV2_PATH at the build's LV2 folder
# only, so no installed copy can answer instead.
# Usage: check_lv2_info.sh uri|author LV2_FOLDER BUNDLE_DIR URI
set -u

check=${1:?usage: check_lv2_info.sh uri|author LV2_FOLDER BUNDLE_DIR URI}
folder=${2:?missing LV2 folder}
bundle=${3:?missing bundle}
uri=${4:?missing URI}

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

case $uri in
    http://?*|https://?*) ;;
    *) fail "\"$uri\" is not an absolute http(s) URI" ;;
esac

export LV2_PATH="$folder"

listed=$(lv2ls) || fail "lv2ls failed"
[ "$listed" = "$uri" ] || fail "lv2ls lists \"$listed\", expected only \"$uri\""

info=$(lv2info "$uri" 2>&1) || fail "lv2info failed: $info"
printf '%s\n' "$info"

field()
{
    printf '%s\n' "$info" | sed -n "s/^[[:space:]]*$1:[[:space:]]*//p" | head -n 1
}

bundleUri="file://$(cd "$bundle" && pwd -P)/"

case $check in
    uri)
        [ "$(printf '%s\n' "$info" | head -n 1)" = "$uri" ] || fail "lv2info does not describe $uri"
        [ "$(field Name)" = "TAVO" ] || fail "name is \"$(field Name)\""
        [ "$(field Bundle)" = "$bundleUri" ] || fail "bundle is \"$(field Bundle)\", expected \"$bundleUri\""
        [ "$(field Binary)" = "${bundleUri}libTAVO.so" ] || fail "binary is \"$(field Binary)\""
        ;;
    author)
        [ "$(field Author)" = "Zorvik" ] || fail "author is \"$(field Author)\""
        [ "$(field 'Author Homepage')" = "https://zorvik.example.com" ] || fail "homepage is \"$(field 'Author Homepage')\""
        [ "$(field 'Author Email')" = "mailto:support@zorvik.example.com" ] \
            || fail "email is \"$(field 'Author Email')\", expected \"mailto:support@zorvik.example.com\""
        ;;
    *)
        fail "unknown check \"$check\""
        ;;
esac

echo "lv2info: $check OK"
