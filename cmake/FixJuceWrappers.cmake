# Corrects two places in JUCE 7.0.5's plug-in wrappers where they allocate on the host's audio
# thread, by compiling corrected copies of the installed files instead of the files themselves.
#
#     include(cmake/FixJuceWrappers.cmake)
#     tavo_fix_vst3_wrapper(<VST3 target>)
#     tavo_fix_lv2_wrapper(<LV2 target>)
#
# Each copy is derived at configure time from the file installed with JUCE (Debian's package
# juce-modules-source 7.0.5+ds-1), with one line replaced, and written under the build tree. The
# installed file must be exactly the one the correction was made for (its SHA-256) and hold the
# line once; anything else stops the configuration with a message, since the line may have moved,
# changed, or been mended upstream.

set(TAVO_CORRECTED_JUCE_DIR "${CMAKE_BINARY_DIR}/juce_corrected")

function(tavo_fail_juce_correction)
    string(JOIN "" message ${ARGV})
    message(FATAL_ERROR "FixJuceWrappers: ${message}. Review cmake/FixJuceWrappers.cmake against "
                        "this JUCE.")
endfunction()

# Stops unless JUCE's file <relative> (under its modules folder) has the given SHA-256.
function(tavo_check_juce_file relative expectedHash)
    set(original "${JUCE_MODULES_DIR}/${relative}")

    if(NOT JUCE_MODULES_DIR OR NOT EXISTS "${original}")
        tavo_fail_juce_correction("JUCE's ${relative} is not in the modules folder JUCE's package names "
                                  "(\"${JUCE_MODULES_DIR}\")")
    endif()

    file(SHA256 "${original}" hash)

    if(NOT hash STREQUAL expectedHash)
        tavo_fail_juce_correction("${original} is not the JUCE 7.0.5 file this build corrects "
                                  "(SHA-256 ${hash}, expected ${expectedHash})")
    endif()

    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
endfunction()

# Writes the copy of JUCE's file <relative> with the line <wrong> replaced by <right> to the same
# relative path under the build tree's corrected folder, and returns its path in <out>.
function(tavo_correct_juce_file relative expectedHash wrong right out)
    tavo_check_juce_file("${relative}" "${expectedHash}")

    file(READ "${JUCE_MODULES_DIR}/${relative}" text)
    string(REPLACE "${wrong}" "" rest "${text}")
    string(LENGTH "${text}" length)
    string(LENGTH "${rest}" restLength)
    string(LENGTH "${wrong}" wrongLength)
    math(EXPR occurrences "(${length} - ${restLength}) / ${wrongLength}")

    if(NOT occurrences EQUAL 1)
        tavo_fail_juce_correction("the line to correct occurs ${occurrences} times in ${relative}, expected once")
    endif()

    string(REPLACE "${wrong}" "${right}" text "${text}")

    # Copied into place only when it changes, so that a new configuration rebuilds nothing.
    set(copy "${TAVO_CORRECTED_JUCE_DIR}/${relative}")
    file(WRITE "${copy}.new" "${text}")
    file(COPY_FILE "${copy}.new" "${copy}" ONLY_IF_DIFFERENT)
    file(REMOVE "${copy}.new")

    set(${out} "${copy}" PARENT_SCOPE)
endfunction()

#===================================================================================================
# VST3: the wrapper's process() call sets up its channel pointers through juce_VST3Common.h, whose
# setUpInputChannels copies each bus's channel mapping, a std::vector inside, so every block
# allocates and frees it. The copy reads the mapping by reference. The wrapper includes the header
# by its module path (<juce_audio_processors/format_types/juce_VST3Common.h>), so the corrected
# folder first on the VST3 target's include path makes it find the copy. Nothing else of the
# plug-in includes the header: its shared code hosts no plug-ins.

function(tavo_fix_vst3_wrapper target)
    tavo_correct_juce_file("juce_audio_processors/format_types/juce_VST3Common.h"
        "bd22209c331dda6a1bc7eab610a440a581bf24058db16fab9312563893bb80ac"
        "            const auto mapping = map[busIndex];\n"
        "            const auto& mapping = map[busIndex];\n"
        copy)

    target_include_directories(${target} BEFORE PRIVATE "${TAVO_CORRECTED_JUCE_DIR}")
endfunction()

#===================================================================================================
# LV2: the wrapper's run() resizes its audio buffer to each block's length. AudioBuffer keeps its
# memory only while the new length is not above the current one, so a block longer than the one
# before (hosts split their cycles at automation and loop points) reallocates the buffer. The copy
# runs each block on a view of the buffer, which keeps the length prepare() gave it (it only grows,
# as before, for a host that exceeds the block length it announced). The view keeps the member's
# name, so that the rest of run() is unchanged; only its declaration is kept from the shadowing
# warning.
#
# The wrapper is compiled through juce_audio_plugin_client_LV2.cpp, which does nothing but include
# LV2/juce_LV2_Client.cpp by a path relative to itself; every include of the latter names its
# module. That file is no longer compiled (it holds no code for the other formats' targets), and
# the corrected copy of juce_LV2_Client.cpp is compiled into the LV2 target in its place.

function(tavo_fix_lv2_wrapper target)
    set(includer "juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp")
    tavo_check_juce_file("${includer}" "deee89a7c5eb8f604769373325dd9303b8e19f9bd1368dd420014a5697c41e4f")

    string(CONCAT view
        "        if (static_cast<int> (numSteps) > audio.getNumSamples())\n"
        "            audio.setSize (audio.getNumChannels(), static_cast<int> (numSteps), true, false, true);\n"
        "\n"
        "        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE (\"-Wshadow\")\n"
        "        AudioBuffer<float> audio (this->audio.getArrayOfWritePointers(), this->audio.getNumChannels(),\n"
        "                                  static_cast<int> (numSteps));\n"
        "        JUCE_END_IGNORE_WARNINGS_GCC_LIKE\n")

    tavo_correct_juce_file("juce_audio_plugin_client/LV2/juce_LV2_Client.cpp"
        "7cbca4accdbd9401b686ef063ce8cf7ef3315d8de2d948a4071ad03ef85e64d0"
        "        audio.setSize (audio.getNumChannels(), static_cast<int> (numSteps), true, false, true);\n"
        "${view}"
        copy)

    set_source_files_properties("${JUCE_MODULES_DIR}/${includer}" DIRECTORY "${CMAKE_SOURCE_DIR}"
                                PROPERTIES HEADER_FILE_ONLY TRUE)
    target_sources(${target} PRIVATE "${copy}")
endfunction()
