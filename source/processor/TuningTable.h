#pragma once

#include <array>
#include <atomic>

/*  The 48 fields of the tuning table, in their fixed order: one row per field, the only place
    where a field's caption, range, slider step, default and unit are written.

    FLOAT (field, Name, caption, minimum, maximum, step, default, unit)
    INT   (field, Name, default)
    BOOL  (field, Name, default)

    Name is the field's name as it appears in its getter and setter (getRelMs, setRelMs).
*/
#define TAVO_TUNING_FIELDS(FLOAT, INT, BOOL) \
    FLOAT (relMs,     RelMs,     "REL MS",    1.0f,   300.0f,   1.0f,   50.0f,   "ms") \
    FLOAT (relShape,  RelShape,  "REL SHAPE", 0.0f,   100.0f,   1.0f,   0.0f,    "%")  \
    FLOAT (cutHz,     CutHz,     "CUT Hz",    250.0f, 6000.0f,  1.0f,   330.0f,  "Hz") \
    FLOAT (debRel,    DebRel,    "DEB REL",   10.0f,  300.0f,   1.0f,   70.0f,   "ms") \
    FLOAT (retrig,    Retrig,    "RETRIG",    0.0f,   40.0f,    0.1f,   3.0f,    "ms") \
    FLOAT (strTrim,   StrTrim,   "STR TRIM",  0.0f,   200.0f,   1.0f,   100.0f,  "%")  \
    FLOAT (cymBias,   CymBias,   "CYM BIAS",  0.0f,   200.0f,   1.0f,   100.0f,  "%")  \
    FLOAT (hfExp,     HfExp,     "HF EXP",    0.0f,   200.0f,   1.0f,   100.0f,  "%")  \
    FLOAT (wThick,    WThick,    "W THICK",   1.0f,   10.0f,    0.1f,   3.0f,    "px") \
    FLOAT (wRound,    WRound,    "W ROUND",   0.0f,   100.0f,   1.0f,   100.0f,  "%")  \
    FLOAT (graphSpd,  GraphSpd,  "GRAPH SPD", 100.0f, 30000.0f, 1.0f,   5000.0f, "ms") \
    INT   (graphMode, GraphMode, 2)                                                     \
    FLOAT (retRej,    RetRej,    "RET/REJ",   0.0f,   100.0f,   1.0f,   50.0f,   "%")  \
    FLOAT (scBias,    ScBias,    "SC BIAS",   0.0f,   100.0f,   1.0f,   60.0f,   "%")  \
    FLOAT (snrBody,   SnrBody,   "SNR BODY",  0.0f,   200.0f,   1.0f,   100.0f,  "%")  \
    FLOAT (snrCrk,    SnrCrk,    "SNR CRK",   0.0f,   200.0f,   1.0f,   100.0f,  "%")  \
    FLOAT (subVeto,   SubVeto,   "SUB VETO",  0.0f,   200.0f,   1.0f,   100.0f,  "%")  \
    FLOAT (onsetReq,  OnsetReq,  "ONSET REQ", 0.0f,   200.0f,   1.0f,   100.0f,  "%")  \
    FLOAT (evtConf,   EvtConf,   "EVT CONF",  0.0f,   8.0f,     0.1f,   0.0f,    "ms") \
    FLOAT (decayWt,   DecayWt,   "DECAY WT",  0.0f,   200.0f,   1.0f,   100.0f,  "%")  \
    BOOL  (learnEnabled, LearnEnabled, false)                                           \
    FLOAT (influence, Influence, "INFLUENCE", 0.0f,   200.0f,   1.0f,   100.0f,  "%")  \
    FLOAT (kBdHz,     KBdHz,     "K BD Hz",   35.0f,  120.0f,   1.0f,   56.0f,   "Hz") \
    FLOAT (kBdDb,     KBdDb,     "K BD dB",   -6.0f,  12.0f,    0.1f,   12.0f,   "dB") \
    FLOAT (kSnrHz,    KSnrHz,    "K SNR Hz",  800.0f, 3500.0f,  1.0f,   1800.0f, "Hz") \
    FLOAT (kSnrM,     KSnrM,     "K SNR M",   -30.0f, 0.0f,     0.1f,   -16.0f,  "dB") \
    FLOAT (kSnrL,     KSnrL,     "K SNR L",   -30.0f, 0.0f,     0.1f,   -8.0f,   "dB") \
    FLOAT (kTomHz,    KTomHz,    "K TOM Hz",  120.0f, 700.0f,   1.0f,   340.0f,  "Hz") \
    FLOAT (kTomM,     KTomM,     "K TOM M",   -30.0f, 0.0f,     0.1f,   -14.0f,  "dB") \
    FLOAT (kTomL,     KTomL,     "K TOM L",   -30.0f, 0.0f,     0.1f,   -6.0f,   "dB") \
    FLOAT (sBdHz,     SBdHz,     "S BD Hz",   120.0f, 350.0f,   1.0f,   200.0f,  "Hz") \
    FLOAT (sBdDb,     SBdDb,     "S BD dB",   -6.0f,  12.0f,    0.1f,   10.0f,   "dB") \
    FLOAT (sCrkHz,    SCrkHz,    "S CRK Hz",  900.0f, 3500.0f,  1.0f,   1800.0f, "Hz") \
    FLOAT (sCrkDb,    SCrkDb,    "S CRK dB",  -6.0f,  12.0f,    0.1f,   5.0f,    "dB") \
    FLOAT (sKikHz,    SKikHz,    "S KIK Hz",  40.0f,  120.0f,   1.0f,   55.0f,   "Hz") \
    FLOAT (sKikM,     SKikM,     "S KIK M",   -30.0f, 0.0f,     0.1f,   -18.0f,  "dB") \
    FLOAT (sKikL,     SKikL,     "S KIK L",   -30.0f, 0.0f,     0.1f,   -13.0f,  "dB") \
    FLOAT (sTomHz,    STomHz,    "S TOM Hz",  90.0f,  300.0f,   1.0f,   145.0f,  "Hz") \
    FLOAT (sTomM,     STomM,     "S TOM M",   -30.0f, 0.0f,     0.1f,   -12.0f,  "dB") \
    FLOAT (sTomL,     STomL,     "S TOM L",   -30.0f, 0.0f,     0.1f,   -8.0f,   "dB") \
    FLOAT (tBdHz,     TBdHz,     "T BD Hz",   70.0f,  250.0f,   1.0f,   100.0f,  "Hz") \
    FLOAT (tBdDb,     TBdDb,     "T BD dB",   -6.0f,  12.0f,    0.1f,   8.0f,    "dB") \
    FLOAT (tSnrHz,    TSnrHz,    "T SNR Hz",  900.0f, 3500.0f,  1.0f,   2200.0f, "Hz") \
    FLOAT (tSnrM,     TSnrM,     "T SNR M",   -30.0f, 0.0f,     0.1f,   -15.0f,  "dB") \
    FLOAT (tSnrL,     TSnrL,     "T SNR L",   -30.0f, 0.0f,     0.1f,   -8.0f,   "dB") \
    FLOAT (tKikHz,    TKikHz,    "T KIK Hz",  40.0f,  120.0f,   1.0f,   40.0f,   "Hz") \
    FLOAT (tKikM,     TKikM,     "T KIK M",   -30.0f, 0.0f,     0.1f,   -20.0f,  "dB") \
    FLOAT (tKikL,     TKikL,     "T KIK L",   -30.0f, 0.0f,     0.1f,   -11.0f,  "dB")

#define TAVO_TUNING_SKIP(...)

/** Expands X once per float field, in table order, with the arguments of a FLOAT row. */
#define TAVO_TUNING_FLOAT_FIELDS(X) TAVO_TUNING_FIELDS (X, TAVO_TUNING_SKIP, TAVO_TUNING_SKIP)

/** The float fields by their row: the order of the tuning panel's sliders. */
enum class TuningFloat : int
{
   #define TAVO_TUNING_ENUM_ROW(field, ...) field,
    TAVO_TUNING_FLOAT_FIELDS (TAVO_TUNING_ENUM_ROW)
   #undef TAVO_TUNING_ENUM_ROW
};

/** What the tuning panel shows of a float field, and the range every writer enforces. */
struct TuningFieldSpec
{
    const char* name;
    const char* caption;
    float minimum, maximum, step, defaultValue;
    const char* unit;
};

/**
    The per-instance fine tuning of the detector, the mode rows of the sidechain design and the
    waveform view's settings. Not a host parameter and not saved anywhere: every instance starts
    from the defaults.

    The message thread is the only writer; the audio thread and the editor read the fields
    without a lock. Every field is read and written whole as an atomic, the floats with relaxed
    ordering; graphMode and learnEnabled are written by exchange so a writer can tell a change.
*/
class TuningTable
{
public:
    TuningTable() noexcept = default;

    static constexpr int numFloatFields = 0
       #define TAVO_TUNING_COUNT_ROW(...) + 1
        TAVO_TUNING_FLOAT_FIELDS (TAVO_TUNING_COUNT_ROW);
       #undef TAVO_TUNING_COUNT_ROW

    static const std::array<TuningFieldSpec, numFloatFields>& getSpecs() noexcept;
    static const TuningFieldSpec& getSpec (TuningFloat which) noexcept;

    std::atomic<float>& field (TuningFloat which) noexcept;
    const std::atomic<float>& field (TuningFloat which) const noexcept;

    float get (TuningFloat which) const noexcept    { return field (which).load (std::memory_order_relaxed); }

    /** Clamps the value to the field's range and stores it unless it is within 1e-6 of the
        stored value. Returns true when it stored; NaN is refused and stores nothing. */
    bool set (TuningFloat which, float newValue) noexcept;

    /** Stores 1 for 1 and 2 for anything else; returns true when the stored value changed. */
    bool setGraphMode (int newMode) noexcept;

    /** Returns true when the stored value changed. */
    bool setLearnEnabled (bool shouldBeEnabled) noexcept;

    //==============================================================================
   #define TAVO_TUNING_FLOAT_MEMBER(field, Name, caption, minimum, maximum, step, defaultValue, unit) \
    std::atomic<float> field { defaultValue };
   #define TAVO_TUNING_INT_MEMBER(field, Name, defaultValue)  std::atomic<int> field { defaultValue };
   #define TAVO_TUNING_BOOL_MEMBER(field, Name, defaultValue) std::atomic<bool> field { defaultValue };
    TAVO_TUNING_FIELDS (TAVO_TUNING_FLOAT_MEMBER, TAVO_TUNING_INT_MEMBER, TAVO_TUNING_BOOL_MEMBER)
   #undef TAVO_TUNING_FLOAT_MEMBER
   #undef TAVO_TUNING_INT_MEMBER
   #undef TAVO_TUNING_BOOL_MEMBER
};
