#!/bin/sh
# Checks what the bundle's dsp.ttl tells an LV2 host about the parameters that JUCE's own LV2 host
# does not read: the labels and plain values of the enumerations' scale points, the toggles'
# boolean range, the choice's integer range, the continuous parameters' units, and each group's
# parameters.
# Usage: check_lv2_parameters.sh BUNDLE_DIR URI
set -u

bundle=${1:?usage: check_lv2_parameters.sh BUNDLE_DIR URI}
uri=${2:?missing URI}

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

command -v sordi >/dev/null 2>&1 || fail "sordi is missing (Debian package sordi)"

triples=$(sordi -i turtle -o ntriples "$bundle/dsp.ttl" "file://$bundle/") || fail "sordi cannot read dsp.ttl"

rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
rdfs="http://www.w3.org/2000/01/rdf-schema#"
lv2="http://lv2plug.in/ns/lv2core#"
pg="http://lv2plug.in/ns/ext/port-groups#"
atom="http://lv2plug.in/ns/ext/atom#"
units="http://lv2plug.in/ns/extensions/units#"

# "label=value" of each scale point of a parameter, sorted by value.
scalePoints()
{
    printf '%s\n' "$triples" | awk -v subject="<$uri:$1>" -v point="<${lv2}scalePoint>" \
        -v label="<${rdfs}label>" -v value="<${rdf}value>" '
        $1 == subject && $2 == point { points[$3] = 1 }
        $2 == label { labels[$1] = $3 }
        $2 == value { values[$1] = $3 }
        END { for (p in points) print values[p] "=" labels[p] }' \
    | sed 's/"//g; s/\^\^<[^>]*>//g' | sort -n | tr '\n' ' '
}

# The parameters a group names as its elements, in their order.
groupMembers()
{
    printf '%s\n' "$triples" | awk -v group="<$uri:$1>" -v element="<${pg}element>" \
        -v position="<${lv2}index>" -v designation="<${lv2}designation>" -v prefix="<$uri:" '
        $1 == group && $2 == element { elements[$3] = 1 }
        $2 == position { indices[$1] = $3 }
        $2 == designation { names[$1] = $3 }
        END { for (e in elements) { n = names[e]; sub (prefix, "", n); sub (">", "", n); print indices[e] " " n } }' \
    | sed 's/"//g; s/\^\^<[^>]*>//g' | sort -n | cut -d ' ' -f 2 | tr '\n' ' '
}

# The objects of one property of a parameter, one a line.
property()
{
    printf '%s\n' "$triples" | awk -v subject="<$uri:$1>" -v property="<$2>" \
        '$1 == subject && $2 == property { print $3 }'
}

range()
{
    property "$1" "${rdfs}range"
}

expect()
{
    [ "$2" = "$3" ] || fail "$1: \"$2\", expected \"$3\""
    echo "$1: $2"
}

expect "Mode scale points" "$(scalePoints Mode)" "0=Basic 1=Kick 2=Snare 3=Toms "
expect "Mode range" "$(range Mode)" "<${atom}Int>"

for toggle in Bypass Mixing AdvancedPanelVisible; do
    expect "$toggle scale points" "$(scalePoints "$toggle")" "0=Off 1=On "
    expect "$toggle range" "$(range "$toggle")" "<http://lv2plug.in/ns/ext/atom#Bool>"
done

for entry in In=db Out=db Threshold=db Reduction=db Tail=ms Hold=ms Debleed=pc ScTransientDesigner=pc \
             ScHpfFreq=hz ScLpfFreq=hz; do
    parameter=${entry%%=*}
    expect "$parameter range" "$(range "$parameter")" "<${atom}Float>"
    expect "$parameter unit" "$(property "$parameter" "${units}unit")" "<${units}${entry#*=}>"
done

# Only those ten carry a unit.
unitCount=$(printf '%s\n' "$triples" | grep -c "^<$uri:[^>]*> <${units}unit> ")
expect "parameters with a unit" "$unitCount" "10"

expect "General" "$(groupMembers paramgroup_general)" "Bypass In Out "
expect "Gate" "$(groupMembers paramgroup_gate)" "Threshold Tail Reduction Debleed Hold Mode "
expect "Advanced" "$(groupMembers paramgroup_advanced)" \
    "AdvancedPanelVisible Mixing ScHpfFreq ScLpfFreq ScTransientDesigner "

# Ports are blank nodes; the parameters are named by the plug-in's URI.
if printf '%s\n' "$triples" | grep -q "^<$uri:[^>]*> \(<${lv2}portProperty>\|<${pg}group>\)"; then
    fail "a parameter still carries a port property or a port group"
fi

echo "lv2 parameters OK"
