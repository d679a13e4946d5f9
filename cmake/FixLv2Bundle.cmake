# Corrects the Turtle files that JUCE 7.0.5 writes into the LV2 bundle, so that hosts read the
# right values and the bundle passes lv2_validate.
#
#     cmake -DBUNDLE=<path of TAVO.lv2> -P FixLv2Bundle.cmake
#
# Runs after JUCE's own step that generates dsp.ttl, ui.ttl and manifest.ttl. Each file gets a
# marker line once corrected; a file that carries it is only checked again, so running this twice
# changes nothing. Anything the generator wrote that does not look the way this script expects
# stops the build instead of being passed on uncorrected.

cmake_minimum_required(VERSION 3.22)

if(NOT BUNDLE OR NOT IS_DIRECTORY "${BUNDLE}")
    message(FATAL_ERROR "FixLv2Bundle: BUNDLE must name the built LV2 bundle folder (got \"${BUNDLE}\")")
endif()

set(marker "# Corrected after generation by FixLv2Bundle.cmake\n")

function(fail)
    string(JOIN "" message ${ARGV})
    message(FATAL_ERROR "FixLv2Bundle: ${message}. The LV2 generator's output changed: review this script.")
endfunction()

# Turtle's ";", "[" and "]" would be taken apart by CMake's list handling: they are swapped for
# placeholders while the text is worked on as a list of blocks, and swapped back at the end.
function(escape_turtle text out)
    string(REPLACE ";" "<SC>" text "${text}")
    string(REPLACE "[" "<LB>" text "${text}")
    string(REPLACE "]" "<RB>" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(unescape_turtle text out)
    string(REPLACE "<SC>" ";" text "${text}")
    string(REPLACE "<LB>" "[" text "${text}")
    string(REPLACE "<RB>" "]" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Replaces <find> in <text> by <replacement> into <out>; stops with <problem> when it is not there.
function(replace_present text find replacement problem out)
    string(FIND "${text}" "${find}" at)

    if(at LESS 0)
        fail("${problem}")
    endif()

    string(REPLACE "${find}" "${replacement}" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Corrects one generated file: <fixer> gets the text, with Turtle's punctuation escaped, and returns
# the corrected text. <leftover> is a pattern of what must not remain: it is checked on the result,
# and it is the only check on a file that was corrected already. The file is replaced through a
# temporary file and a rename.
function(correct_file name fixer leftover)
    set(path "${BUNDLE}/${name}")

    if(NOT EXISTS "${path}")
        fail("${path} is missing")
    endif()

    file(READ "${path}" text)
    string(FIND "${text}" "${marker}" markerAt)

    if(NOT markerAt EQUAL 0)
        escape_turtle("${text}" text)
        cmake_language(CALL ${fixer} "${text}" text)
        unescape_turtle("${text}" text)
        set(text "${marker}${text}")
    endif()

    if(text MATCHES "${leftover}")
        fail("${name} still contains \"${CMAKE_MATCH_0}\"")
    endif()

    if(NOT markerAt EQUAL 0)
        file(WRITE "${path}.tmp" "${text}")
        file(RENAME "${path}.tmp" "${path}")
    endif()
endfunction()

#===================================================================================================
# dsp.ttl: the plug-in and its parameters.

# The unit of each continuous parameter (from the LV2 units extension, which dsp.ttl's prefixes
# name units:). JUCE's generator writes none: the parameters carry no unit label of their own.
set(parameterUnits
    In=db Out=db Threshold=db Reduction=db
    Tail=ms Hold=ms
    Debleed=pc ScTransientDesigner=pc
    ScHpfFreq=hz ScLpfFreq=hz)

# One parameter block: its group is taken out and returned through group_out; an enumeration gets
# scale points in plain values and loses its port properties.
function(fix_parameter block out group_out)
    set(group "")

    # The port-groups extension defines pg:group for ports only. The membership moves to the group
    # itself, as pg:element entries that designate the parameter (see fix_group below).
    if(block MATCHES "\n\tpg:group plug:([A-Za-z0-9_]+) <SC>")
        set(group "${CMAKE_MATCH_1}")
        string(REPLACE "${CMAKE_MATCH_0}" "" block "${block}")
    endif()

    if(block MATCHES "lv2:scalePoint")
        # lv2:portProperty is defined for ports only too. What the two properties said is kept in
        # forms a parameter can carry: a toggle's values are booleans (rdfs:range atom:Bool), and an
        # enumeration is the set of its scale points.
        if(block MATCHES "\n\tlv2:portProperty lv2:enumeration , lv2:toggled <SC>")
            set(toggle TRUE)
        elseif(block MATCHES "\n\tlv2:portProperty lv2:enumeration <SC>")
            set(toggle FALSE)
        else()
            fail("an enumerated parameter without the expected port properties:\n${block}")
        endif()

        string(REPLACE "${CMAKE_MATCH_0}" "" block "${block}")

        # A choice's values are whole numbers: hosts then step it instead of showing a slider that
        # sends values in between.
        if(toggle)
            set(range atom:Bool)
        else()
            set(range atom:Int)
        endif()

        string(REPLACE "\trdfs:range atom:Float <SC>" "\trdfs:range ${range} <SC>" block "${block}")

        if(NOT block MATCHES "rdfs:range ${range}")
            fail("an enumerated parameter without rdfs:range atom:Float:\n${block}")
        endif()

        # The generator writes the scale points at normalised values, 0 to 1, while the parameter
        # is declared, and set by hosts, in plain values over lv2:minimum to lv2:maximum. Choices
        # and toggles step by 1 over their range, so point i is minimum + i.
        if(NOT block MATCHES "\tlv2:minimum (-?[0-9]+) <SC>")
            fail("an enumerated parameter without a whole lv2:minimum:\n${block}")
        endif()

        set(minimum "${CMAKE_MATCH_1}")

        if(NOT block MATCHES "\tlv2:maximum (-?[0-9]+)[\t ]")
            fail("an enumerated parameter without a whole lv2:maximum:\n${block}")
        endif()

        set(maximum "${CMAKE_MATCH_1}")

        if(NOT block MATCHES "\tlv2:default (-?[0-9]+) <SC>")
            fail("an enumerated parameter without a whole lv2:default:\n${block}")
        endif()
        string(REGEX MATCHALL "\t\trdf:value [^\n]+ <SC>" points "${block}")
        list(LENGTH points count)
        math(EXPR expectedCount "${maximum} - ${minimum} + 1")

        if(NOT count EQUAL expectedCount OR count LESS 2)
            fail("${count} scale points over ${minimum} to ${maximum}:\n${block}")
        endif()

        list(GET points 0 first)
        list(GET points -1 last)

        if(NOT first STREQUAL "\t\trdf:value 0 <SC>" OR NOT last STREQUAL "\t\trdf:value 1 <SC>")
            fail("scale points that are not normalised from 0 to 1:\n${block}")
        endif()

        # Each point's line is replaced in order, so equal texts cannot be confused.
        set(rest "${block}")
        set(block "")
        set(value ${minimum})

        foreach(point IN LISTS points)
            string(FIND "${rest}" "${point}" at)
            string(SUBSTRING "${rest}" 0 ${at} before)
            string(LENGTH "${point}" pointLength)
            math(EXPR afterAt "${at} + ${pointLength}")
            string(SUBSTRING "${rest}" ${afterAt} -1 rest)
            string(APPEND block "${before}\t\trdf:value ${value} <SC>")
            math(EXPR value "${value} + 1")
        endforeach()

        string(APPEND block "${rest}")
    else()
        # A continuous parameter: its unit follows its range.
        if(NOT block MATCHES "^plug:([A-Za-z0-9_]+)\n")
            fail("a parameter block without its name:\n${block}")
        endif()

        set(name "${CMAKE_MATCH_1}")
        set(unit ${parameterUnits})
        list(FILTER unit INCLUDE REGEX "^${name}=")

        if(NOT unit MATCHES "^${name}=([a-z]+)$")
            fail("no unit known for the continuous parameter ${name}: add it to parameterUnits")
        endif()

        set(range "\trdfs:range atom:Float <SC>\n")
        replace_present("${block}" "${range}" "${range}\tunits:unit units:${CMAKE_MATCH_1} <SC>\n"
                        "a continuous parameter without rdfs:range atom:Float:\n${block}" block)
    endif()

    if(block MATCHES "lv2:portProperty|pg:group")
        fail("a parameter with port properties left:\n${block}")
    endif()

    set(${out} "${block}" PARENT_SCOPE)
    set(${group_out} "${group}" PARENT_SCOPE)
endfunction()

function(fix_dsp text out)
    string(REPLACE "\n\n" ";" blocks "${text}")

    set(fixed "")
    set(groups "")
    set(parameterCount 0)
    set(pluginFixed FALSE)

    set(enumerationCount 0)

    foreach(block IN LISTS blocks)
        if(block MATCHES "^plug:([A-Za-z0-9_]+)\n\ta lv2:Parameter <SC>")
            set(parameter "${CMAKE_MATCH_1}")

            if(block MATCHES "lv2:scalePoint")
                math(EXPR enumerationCount "${enumerationCount} + 1")
            endif()

            fix_parameter("${block}" block group)
            math(EXPR parameterCount "${parameterCount} + 1")

            if(NOT group STREQUAL "")
                list(APPEND groups "${group}")
                list(APPEND "members_${group}" "${parameter}")
            endif()
        elseif(block MATCHES "\n\ta lv2:Plugin <SC>\n")
            # doap:maintainer and doap:release are properties of a doap:Project, which the plug-in
            # is: saying so keeps the author and release that hosts show.
            string(REPLACE "\n\ta lv2:Plugin <SC>\n" "\n\ta lv2:Plugin , doap:Project <SC>\n" block "${block}")
            set(pluginFixed TRUE)
        endif()

        list(APPEND fixed "${block}")
    endforeach()

    # Every parameter and every set of scale points must have been seen in a block of its own.
    string(REGEX MATCHALL "\ta lv2:Parameter <SC>" declared "${text}")
    string(REGEX MATCHALL "\tlv2:scalePoint " enumerations "${text}")
    list(LENGTH declared declaredCount)
    list(LENGTH enumerations declaredEnumerationCount)

    if(parameterCount EQUAL 0 OR NOT parameterCount EQUAL declaredCount
       OR NOT enumerationCount EQUAL declaredEnumerationCount OR NOT pluginFixed)
        fail("dsp.ttl's blocks are not laid out as expected (${parameterCount} of ${declaredCount} parameters, "
             "${enumerationCount} of ${declaredEnumerationCount} enumerations, plug-in found: ${pluginFixed})")
    endif()

    # Each parameter group lists its parameters, in the plug-in's order, as elements that designate
    # them (a parameter is a designation in LV2).
    list(REMOVE_DUPLICATES groups)
    set(result "")

    foreach(block IN LISTS fixed)
        set(group "")

        if(block MATCHES "^plug:([A-Za-z0-9_]+)\n\ta pg:Group <SC>\n")
            set(group "${CMAKE_MATCH_1}")
        endif()

        if(NOT group STREQUAL "" AND group IN_LIST groups)
            list(REMOVE_ITEM groups "${group}")

            if(NOT block MATCHES " \\.$")
                fail("a group block that does not end its statement:\n${block}")
            endif()

            string(REGEX REPLACE " \\.$" " <SC>\n\tpg:element" block "${block}")
            set(index 0)

            foreach(member IN LISTS "members_${group}")
                if(index GREATER 0)
                    string(APPEND block " ,")
                endif()

                string(APPEND block " <LB>\n\t\ta pg:Element <SC>\n\t\tlv2:index ${index} <SC>\n"
                                    "\t\tlv2:designation plug:${member} <SC>\n\t<RB>")
                math(EXPR index "${index} + 1")
            endforeach()

            string(APPEND block " .")
        endif()

        list(APPEND result "${block}")
    endforeach()

    if(NOT groups STREQUAL "")
        fail("parameters name groups that dsp.ttl does not declare: ${groups}")
    endif()

    # Every parameter of the unit table was found, continuous (the ports' units are indented deeper).
    list(JOIN result "\n\n" text)
    string(REGEX MATCHALL "\n\tunits:unit units:" unitsGiven "${text}")
    list(LENGTH unitsGiven unitsGivenCount)
    list(LENGTH parameterUnits unitsKnownCount)

    if(NOT unitsGivenCount EQUAL unitsKnownCount)
        fail("${unitsGivenCount} continuous parameters got a unit, but parameterUnits names ${unitsKnownCount}")
    endif()

    set(${out} "${text}" PARENT_SCOPE)
endfunction()

#===================================================================================================
# ui.ttl: the editor.

function(fix_ui text out)
    # ui:noUserResize is a feature (a UI that cannot be resized says so among its features, which
    # the generator also does); as extension data it means nothing.
    replace_present("${text}" "\t\topts:interface ,\n\t\tui:noUserResize ,\n\t\tui:resize <SC>\n"
                    "\t\topts:interface ,\n\t\tui:resize <SC>\n" "ui.ttl's extension data are not the expected list" text)

    # opts:interface is extension data the UI provides (listed there), not a feature a host offers.
    if(NOT text MATCHES "(\tlv2:optionalFeature\n\t\tui:[A-Za-z]+ ,\n)\t\topts:interface ,\n(\t\topts:options <SC>)")
        fail("ui.ttl's optional features are not the expected list")
    endif()

    string(REPLACE "${CMAKE_MATCH_0}" "${CMAKE_MATCH_1}${CMAKE_MATCH_2}" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

#===================================================================================================
# manifest.ttl: the bundle's index.

function(fix_manifest text out)
    # The generator writes one preset per program, each selecting its program through a property
    # it never defines. The plug-in has a single program without a name, whose selection does
    # nothing (its presets are its own, from its preset folder): a host would list an empty name
    # that loads nothing. The entry is dropped.
    string(CONCAT preset "<[^>\n]+:preset1>\n\ta pset:Preset <SC>\n\tlv2:appliesTo <[^>\n]+> <SC>\n\trdfs:label \"\" <SC>\n"
               "\tstate:state <LB> <[^>\n]+:Program> \"0\"\\^\\^xsd:int <SC> <RB> \\.\n")

    if(NOT text MATCHES "${preset}")
        fail("manifest.ttl does not hold the one unnamed program preset expected")
    endif()

    string(REPLACE "${CMAKE_MATCH_0}" "" text "${text}")

    if(text MATCHES "pset:Preset")
        fail("manifest.ttl lists more presets than expected")
    endif()

    string(STRIP "${text}" text)
    set(${out} "${text}\n" PARENT_SCOPE)
endfunction()

correct_file(dsp.ttl fix_dsp "\tpg:group plug:paramgroup|\tlv2:portProperty lv2:enumeration|rdf:value 0\\.[0-9]|rdfs:range atom:Float ;\n\tlv2:")
correct_file(ui.ttl fix_ui "ui:noUserResize ,\n\t\tui:resize ;|opts:interface ,\n\t\topts:options")
correct_file(manifest.ttl fix_manifest "pset:Preset ;")
