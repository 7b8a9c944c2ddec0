-- The product database: tables read by the program's saved queries (platform/db, product queries).
-- Text columns compare without regard to letter case, as the program expects of the database.
-- Units: lengths and diameters in m (the tube list's "de" and the models' overall length in mm),
-- surfaces per metre of tube in m2/m, angles in deg, conductivity in W/mK, volumes in dm3
-- (litres), flows in m3/h, design pressures in bar(g), temperatures in degC, velocities in m/s.

-- Message texts by code (saved query Get_Message).
CREATE TABLE Messages (
  Code    TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  Message TEXT NOT NULL
);

-- Fluid groups of the Pressure Equipment Directive by fluid code (saved query GetPEDFluid1):
-- group 1 = flammable or toxic fluids, group 2 = all others. A fluid code without a row is
-- group 2.
CREATE TABLE PED_FLUIDS (
  Code     INTEGER NOT NULL PRIMARY KEY,
  Name     TEXT NOT NULL COLLATE NOCASE,
  PEDGroup INTEGER NOT NULL CHECK (PEDGroup IN (1, 2)),
  Reason   TEXT
);

-- Condenser series offered by the selection lists.
CREATE TABLE C_SERIES (
  SERIES      TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  QRANGE      TEXT NOT NULL,           -- capacity range of the series in calculation units (W): "low-high", then optionally a blank and a text
  Description TEXT NOT NULL,
  SortOrder   INTEGER NOT NULL
);

-- Condenser tubes: one row per tube type and material. ID_TUBE identifies the geometry; the
-- material sets the wall conductivity and whether the tube resists sea water.
CREATE TABLE C_TUBES (
  ID_TUBE         INTEGER NOT NULL,
  TubeMaterial    TEXT NOT NULL COLLATE NOCASE,
  TubeDescription TEXT NOT NULL,
  de              REAL,                -- nominal outside diameter, mm
  CONDUCTIVITY    REAL NOT NULL,       -- tube wall, W/mK
  SeaWater        INTEGER NOT NULL CHECK (SeaWater IN (0, 1)),
  SextM           REAL NOT NULL,       -- outside surface per metre, m2/m
  DEbase          REAL NOT NULL,       -- outside fin-root diameter, m
  DEtip           REAL NOT NULL,       -- outside fin-tip diameter, m
  FinHE           REAL NOT NULL,       -- outside fin height, m
  FinThE          REAL NOT NULL,       -- outside fin thickness, m
  Theta           REAL NOT NULL,       -- fin flank angle, deg
  FinPitch        REAL NOT NULL,       -- outside fin pitch, m
  Gamma           REAL NOT NULL,       -- exponent of the tube-row correction of condensation
  ExtSurfaceFlag  REAL NOT NULL,       -- 0 plain outside, 1 low-fin outside
  SintM           REAL NOT NULL,       -- inside surface per metre, m2/m
  DIbase          REAL NOT NULL,       -- inside root diameter, m
  DItip           REAL NOT NULL,       -- inside rib-tip diameter, m
  NSTART          REAL NOT NULL,       -- number of starts of the inside rib
  FinHI           REAL NOT NULL,       -- inside rib height, m
  Alfa            REAL NOT NULL,       -- inside helix angle, deg
  IntSurfaceFlag  REAL NOT NULL,       -- 0 smooth inside, 1 helically ribbed inside
  FFenh           REAL NOT NULL,       -- friction enhancement of the tube
  FlagDPI         REAL NOT NULL,       -- tube-side friction method: 0 smooth, 1 ribbed (Webb)
  FlagALFAI       REAL NOT NULL,       -- tube-side coefficient method: 0 smooth, 1 ribbed
  PRIMARY KEY (ID_TUBE, TubeMaterial)
);

-- The tubes each series is built with.
CREATE TABLE C_SERIES_TUBES (
  SERIES       TEXT NOT NULL COLLATE NOCASE REFERENCES C_SERIES (SERIES),
  ID_TUBE      INTEGER NOT NULL,
  TubeMaterial TEXT NOT NULL COLLATE NOCASE,
  PRIMARY KEY (SERIES, ID_TUBE, TubeMaterial),
  FOREIGN KEY (ID_TUBE, TubeMaterial) REFERENCES C_TUBES (ID_TUBE, TubeMaterial)
);

-- Condenser models: one row per model and tube-side configuration ("1P", "2P", "4P" passes).
CREATE TABLE C_Models (
  "Index"         INTEGER NOT NULL PRIMARY KEY,
  Series          TEXT NOT NULL COLLATE NOCASE REFERENCES C_SERIES (SERIES),
  Model           TEXT NOT NULL COLLATE NOCASE,
  CFG             TEXT NOT NULL COLLATE NOCASE,
  NPRef           REAL NOT NULL,       -- refrigerant (shell-side) passes
  NPASSES         REAL NOT NULL,       -- tube-side passes
  NTUBES          REAL NOT NULL,       -- tubes
  NTALIGNED       REAL NOT NULL,       -- tubes in one vertical column
  LTUBE           REAL NOT NULL,       -- tube length, m
  DLTUBE          REAL NOT NULL,       -- length inside the tube sheets, not heat-transferring, m
  DEXT            REAL NOT NULL,       -- shell outside diameter, m
  Thickness       REAL NOT NULL,       -- shell wall, m
  RefNozzleCfg    REAL NOT NULL,       -- 1 inlet and outlet at the ends, 2 central inlet, 3 two inlets
  FAreaBaffle     REAL NOT NULL,       -- free-area fraction of the support plates
  FAreaBaffleM    REAL,                -- measured free-area fraction where known (else Null)
  BaffleNumber    REAL NOT NULL,       -- tube support plates
  DistanceROP     REAL NOT NULL,       -- refrigerant outlet nozzle from its tube sheet, m
  DistanceRIP     REAL NOT NULL,       -- refrigerant inlet nozzle from its tube sheet, m
  refin           REAL NOT NULL,       -- refrigerant inlet nozzle bore, m
  refout          REAL NOT NULL,       -- refrigerant outlet nozzle bore, m
  REFIN_String    TEXT NOT NULL,
  REFOUT_String   TEXT NOT NULL,
  BRINEIN         REAL NOT NULL,       -- water inlet nozzle bore, m
  BRINEOUT        REAL NOT NULL,       -- water outlet nozzle bore, m
  BRINEIN_String  TEXT NOT NULL,
  BRINEOUT_String TEXT NOT NULL,
  sRatio          REAL NOT NULL,       -- water nozzle bore over its water-box compartment (shell bore / passes), 0 to 1
  TubePitch       REAL NOT NULL,       -- m
  TubeDisposition REAL NOT NULL,       -- 1 triangular 30 deg, 2 rotated triangular 60 deg, 3 square 90 deg, 4 rotated square 45 deg
  HL1             REAL NOT NULL,       -- height of the lowest tube row axis above the shell bottom, m
  NTLINE          TEXT NOT NULL,       -- tubes of the lowest rows, lowest first, "/"-separated
  NTTxP           TEXT,                -- tubes of each pass, "/"-separated (Null: equal passes)
  FlagDPE         REAL NOT NULL,       -- shell-side pressure-drop method (1 Kern)
  FlagALFAE       REAL NOT NULL,       -- shell-side condensation method (1 fin-efficiency, 2 constant)
  FlagBell        REAL NOT NULL,       -- vapour-resistance term for blends (0 Dittus-Boelter, 1 Rohsenow)
  ID_STD          REAL NOT NULL,       -- below 0: special (non-standard) construction
  CorrDP          REAL NOT NULL CHECK (CorrDP > 0),  -- correction of the water pressure drop (a factor)
  CommCorrDP      REAL NOT NULL,       -- commercial correction of the water pressure drop (0 or below: none, 1)
  WMAX            REAL NOT NULL,       -- maximum water flow, m3/h
  VolumeR         REAL NOT NULL,       -- refrigerant-side volume, dm3
  VolumeB         REAL NOT NULL,       -- water-side volume, dm3
  ReserveR        REAL NOT NULL,       -- liquid reserve below the tubes, dm3
  Length          REAL NOT NULL,       -- overall length, mm
  ASME            TEXT NOT NULL,       -- ASME approval text ("NA" when not approved)
  UNIQUE (Series, Model, CFG)
);

-- Water velocity range in the tubes by configuration, tube and material (saved query
-- C_GetVelocityRange; edited by the condenser check values, reset from the _DEFAULT copy).
CREATE TABLE C_VELOCITY_RANGE (
  CFG          TEXT NOT NULL COLLATE NOCASE,
  ID_TUBE      INTEGER NOT NULL,
  Vmin1        REAL NOT NULL,          -- below it the rating stops
  Vmin2        REAL NOT NULL,          -- below it a warning
  Vmax1        REAL NOT NULL,          -- above it a warning
  Vmax2        REAL NOT NULL,          -- above it the rating stops
  TubeMaterial TEXT NOT NULL COLLATE NOCASE,
  PRIMARY KEY (CFG, ID_TUBE, TubeMaterial),
  CHECK (0 < Vmin1 AND Vmin1 <= Vmin2 AND Vmin2 < Vmax1 AND Vmax1 <= Vmax2)
);
CREATE TABLE C_VELOCITY_RANGE_DEFAULT (
  CFG          TEXT NOT NULL COLLATE NOCASE,
  ID_TUBE      INTEGER NOT NULL,
  Vmin1        REAL NOT NULL,
  Vmin2        REAL NOT NULL,
  Vmax1        REAL NOT NULL,
  Vmax2        REAL NOT NULL,
  TubeMaterial TEXT NOT NULL COLLATE NOCASE,
  PRIMARY KEY (CFG, ID_TUBE, TubeMaterial),
  CHECK (0 < Vmin1 AND Vmin1 <= Vmin2 AND Vmin2 < Vmax1 AND Vmax1 <= Vmax2)
);

-- Design limits of each series (saved query C_GetMaxPressure): pressures in bar(g), temperatures
-- in degC, for the standard, the high-pressure (HP) and the high-temperature (T) versions.
CREATE TABLE C_PMAX (
  SERIES              TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  DESIGNPRESSURE      REAL NOT NULL,
  DESIGNTEMP_SHELL    REAL NOT NULL,
  DESIGNTEMP_TUBES    REAL NOT NULL,
  HIGHPRESSURE        REAL NOT NULL,
  HIGHTEMP_PRESSURE   REAL NOT NULL,
  HIGHTEMP_TEMP_SHELL REAL NOT NULL,
  HIGHTEMP_TEMP_TUBES REAL NOT NULL
);
CREATE TABLE C_PMAX_DEFAULT (
  SERIES              TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  DESIGNPRESSURE      REAL NOT NULL,
  DESIGNTEMP_SHELL    REAL NOT NULL,
  DESIGNTEMP_TUBES    REAL NOT NULL,
  HIGHPRESSURE        REAL NOT NULL,
  HIGHTEMP_PRESSURE   REAL NOT NULL,
  HIGHTEMP_TEMP_SHELL REAL NOT NULL,
  HIGHTEMP_TEMP_TUBES REAL NOT NULL
);

-- Capacity correction factors from the factory's test results, by configuration family
-- (M single pass, T two passes, C four passes), series and model. REFCODE lists the refrigerant
-- codes a row applies to ("/"-separated); the row with ALL = 1 applies to every other refrigerant.
CREATE TABLE C_CORRECTIVE_FACTORS (
  Family   TEXT NOT NULL CHECK (Family IN ('M', 'T', 'C')),
  SERIES   TEXT NOT NULL COLLATE NOCASE,
  MODEL    TEXT NOT NULL COLLATE NOCASE,
  REFCODE  TEXT NOT NULL,
  "ALL"    INTEGER NOT NULL CHECK ("ALL" IN (0, 1)),
  Factor   REAL NOT NULL CHECK (Factor > 0.5 AND Factor < 1.5),
  RowOrder INTEGER NOT NULL,
  PRIMARY KEY (Family, SERIES, MODEL, REFCODE)
);

-- Evaporator series (saved query E_GetSeries, in SortOrder): dry-expansion evaporators, some of
-- whose models are also offered as heat-pump condensers.
CREATE TABLE E_SERIES (
  SERIES      TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  Description TEXT NOT NULL,
  SortOrder   INTEGER NOT NULL UNIQUE
);

-- Evaporator models: one row per model and tube material; the refrigerant flows in the tubes, the
-- secondary fluid (water or brine) on the shell side. Lengths in m except the overall Length (mm).
-- The design pressures PSMAX and PSMAXHP are gauge pressures; the rating compares them, times 1E5,
-- with the absolute dew pressure the approval asks, which errs on the safe side by 1 bar.
CREATE TABLE E_Models (
  "Index"         INTEGER NOT NULL PRIMARY KEY,
  Series          TEXT NOT NULL COLLATE NOCASE REFERENCES E_SERIES (SERIES),
  Model           TEXT NOT NULL COLLATE NOCASE,  -- one "_" where the circuit mark of the designation goes
  TubeMaterial    TEXT NOT NULL COLLATE NOCASE,  -- "Cu" copper, "CS" carbon steel, "StS" stainless steel
  Circuits        TEXT NOT NULL,       -- numbers of refrigerant circuits the model is built with, "/"-separated
  HeatPump        INTEGER NOT NULL CHECK (HeatPump IN (0, 1)),  -- 1: also offered as heat-pump condenser
  refin           REAL NOT NULL,       -- refrigerant inlet connection bore, m
  refout          REAL NOT NULL,       -- refrigerant outlet connection bore, m
  RCONNIN_String  TEXT NOT NULL,
  RCONNOUT_String TEXT NOT NULL,
  BRINEIN         REAL NOT NULL,       -- secondary-fluid inlet nozzle bore, m
  BRINEOUT        REAL NOT NULL,       -- secondary-fluid outlet nozzle bore, m
  BRINEIN_String  TEXT NOT NULL,
  BRINEOUT_String TEXT NOT NULL,
  sRatio          REAL NOT NULL,       -- model ratio of the tube-side pressure drops
  NPRef           REAL NOT NULL CHECK (NPRef IN (1, 2, 4)),  -- refrigerant passes
  NPBRINE         REAL NOT NULL,       -- shell passes
  DEXT            REAL NOT NULL,       -- shell outside diameter, m
  Thickness       REAL NOT NULL,       -- shell wall, m
  DINT            REAL NOT NULL,       -- shell inside diameter, DEXT - 2 Thickness, m
  TubePitch       REAL NOT NULL,       -- m
  TubeDisposition REAL NOT NULL,       -- 1 triangular 30 deg, 2 rotated triangular, 3 square, 4 rotated square
  UTUBE           REAL NOT NULL CHECK (UTUBE IN (0, 1)),
  CONDUCTIVITY    REAL NOT NULL,       -- tube wall, W/mK
  LT              REAL NOT NULL,       -- tube length, m
  DL              REAL,                -- tube length in the tube sheets, not exchanging heat, m
  DEend           REAL NOT NULL,       -- outside diameter at the plain tube ends, m
  SextM           REAL NOT NULL,       -- outside surface per metre, m2/m
  DEbase          REAL NOT NULL,
  DEtip           REAL NOT NULL,
  FinHE           REAL NOT NULL,       -- outside fins (0: plain outside), m
  FinThE          REAL NOT NULL,
  ThetaE          REAL NOT NULL,
  NFinE           REAL NOT NULL,
  FinPitchE       REAL NOT NULL,
  AlfaE           REAL NOT NULL,
  NstartE         REAL NOT NULL,
  ExtSurfaceFlag  REAL NOT NULL,
  DIend           REAL NOT NULL,       -- inside diameter at the plain tube ends, m
  SintM           REAL NOT NULL,       -- inside surface per metre, fins included, m2/m
  DIbase          REAL NOT NULL,       -- inside fin-root diameter, m
  DItip           REAL NOT NULL,       -- inside fin-tip diameter, DIbase - 2 FinHI, m
  FinHI           REAL NOT NULL,       -- inside (microfin) fin height, m
  FinThI          REAL NOT NULL,       -- inside fin thickness, m
  ThetaI          REAL NOT NULL,       -- inside fin apex angle, rad (the tube-side coefficient takes radians)
  NFinI           REAL NOT NULL,
  FinPitchI       REAL NOT NULL,       -- circumferential fin pitch, m
  AlfaI           REAL NOT NULL,       -- inside helix angle, deg
  NstartI         REAL NOT NULL,
  IntSurfaceFlag  REAL NOT NULL CHECK (IntSurfaceFlag IN (0, 1)),  -- 0 smooth inside, 1 microfin
  DBAFFLE         REAL NOT NULL,       -- baffle diameter, m
  DHOLE           REAL NOT NULL,       -- tube holes in the baffles, m
  HW              REAL NOT NULL,       -- baffle window height, m
  NBAFFLE         REAL NOT NULL,       -- (NBAFFLE + 1) L1 = LT
  L1              REAL NOT NULL,       -- baffle spacings, m
  L2              REAL NOT NULL,
  L3              REAL NOT NULL,
  L4              REAL NOT NULL,
  L5              REAL NOT NULL,
  LPASSLANE       REAL NOT NULL,       -- pass-lane width, m
  THBAFFLE        REAL NOT NULL,       -- m
  DOTL            REAL NOT NULL,       -- outer tube limit of the bundle, m
  NT              REAL NOT NULL,       -- tubes (each leg of a U-tube counts)
  NTW             REAL NOT NULL,       -- tubes in a baffle window
  NSS             REAL NOT NULL,       -- sealing-strip pairs
  NCREF           REAL NOT NULL,       -- refrigerant circuits of the standard build (one of Circuits)
  NPASSLANE       REAL NOT NULL,
  FFenhI          REAL NOT NULL,       -- friction enhancement of the tube inside (also the shell-side multiplier)
  WMAX            REAL NOT NULL,       -- largest secondary-fluid flow, m3/h
  VH2O            REAL NOT NULL,       -- secondary-fluid side volume, dm3
  VREF            REAL NOT NULL,       -- refrigerant side volume, dm3
  Length          REAL NOT NULL,       -- overall length, mm
  FlagALFAE       REAL NOT NULL,       -- shell-side coefficient method (0 Bell-Delaware)
  FlagDPE         REAL NOT NULL,       -- shell-side pressure-drop method (0 Bell-Delaware, 1 Wills-Johnston)
  FlagALFAIvap    REAL NOT NULL,       -- tube-side boiling coefficient switch (1 microfin)
  FlagDPIvap      REAL NOT NULL,
  FlagALFAIcon    REAL NOT NULL,       -- tube-side condensation switches (heat pump)
  FlagDPIcon      REAL NOT NULL,
  FlagALFAIgas    REAL NOT NULL,
  FlagDPIgas      REAL NOT NULL,
  CorrDPBRINE     REAL NOT NULL CHECK (CorrDPBRINE > 0),  -- correction of the shell-side pressure drop
  PSMAX           REAL NOT NULL,       -- design pressure of the standard version, bar(g)
  PSMAXHP         REAL NOT NULL,       -- design pressure of the high-pressure version, bar(g)
  ASME            TEXT NOT NULL,       -- ASME approval text ("NA" when not approved)
  UNIQUE (Series, Model, TubeMaterial),
  CHECK (PSMAX <= PSMAXHP)
);

-- Check values of a series that stand in for the check-value file's (saved query E_GetChkValues).
CREATE TABLE E_CHK_VALUES (
  SERIES      TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  DtSupe_SF   REAL,                    -- smallest superheat as a factor of the approach
  OutWApprMin REAL                     -- smallest approach at the outlet, K
);

-- Capacity correction factors of the evaporators (_E) and the heat-pump condensers (_C) by series
-- and model. REFCODE lists the refrigerant codes a row applies to ("/"-separated); the row with
-- ALL = 1 applies to every other refrigerant. Comm_CF is the commercial factor (0 or less: none).
CREATE TABLE E_CORRECTIVE_FACTORS_E (
  SERIES   TEXT NOT NULL COLLATE NOCASE,
  MODEL    TEXT NOT NULL COLLATE NOCASE,
  REFCODE  TEXT NOT NULL,
  "ALL"    INTEGER NOT NULL CHECK ("ALL" IN (0, 1)),
  Factor   REAL NOT NULL CHECK (Factor > 0.5 AND Factor < 1.5),
  Comm_CF  REAL NOT NULL,
  RowOrder INTEGER NOT NULL,
  PRIMARY KEY (SERIES, MODEL, REFCODE)
);
CREATE TABLE E_CORRECTIVE_FACTORS_C (
  SERIES   TEXT NOT NULL COLLATE NOCASE,
  MODEL    TEXT NOT NULL COLLATE NOCASE,
  REFCODE  TEXT NOT NULL,
  "ALL"    INTEGER NOT NULL CHECK ("ALL" IN (0, 1)),
  Factor   REAL NOT NULL CHECK (Factor > 0.5 AND Factor < 1.5),
  Comm_CF  REAL NOT NULL,
  RowOrder INTEGER NOT NULL,
  PRIMARY KEY (SERIES, MODEL, REFCODE)
);

-- Refrigerant factors of the tube-side coefficient, evaporating (_E) and condensing (_C).
CREATE TABLE E_CORR_FACTORS_REF_E (
  REFCODE  TEXT NOT NULL PRIMARY KEY,
  "ALL"    INTEGER NOT NULL CHECK ("ALL" IN (0, 1)),
  Factor   REAL NOT NULL CHECK (Factor > 0.5 AND Factor < 1.5),
  RowOrder INTEGER NOT NULL
);
CREATE TABLE E_CORR_FACTORS_REF_C (
  REFCODE  TEXT NOT NULL PRIMARY KEY,
  "ALL"    INTEGER NOT NULL CHECK ("ALL" IN (0, 1)),
  Factor   REAL NOT NULL CHECK (Factor > 0.5 AND Factor < 1.5),
  RowOrder INTEGER NOT NULL
);
