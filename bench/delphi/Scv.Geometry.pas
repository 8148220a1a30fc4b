unit Scv.Geometry;

interface

uses
  System.Math;

type
  TAxis = (axX, axY, axZ);
  TAxes = set of TAxis;
  PPoint3 = ^TPoint3;

  { A point or vector in space. }
  TPoint3 = record
  private
    function GetComponent(Axis: TAxis): Double; inline;
  public
    X, Y, Z: Double;
    constructor Create(AX, AY, AZ: Double);
    class function Zero: TPoint3; static;
    class function UnitVector(Axis: TAxis): TPoint3; static;
    function Length: Double;
    function Normalized: TPoint3;
    function Dot(const Other: TPoint3): Double;
    function Cross(const Other: TPoint3): TPoint3;
    class operator Add(const A, B: TPoint3): TPoint3;
    class operator Subtract(const A, B: TPoint3): TPoint3;
    class operator Multiply(const A: TPoint3; Factor: Double): TPoint3;
    class operator Equal(const A, B: TPoint3): Boolean;
    class operator NotEqual(const A, B: TPoint3): Boolean;
    class operator Implicit(const Value: Double): TPoint3;
    property Components[Axis: TAxis]: Double read GetComponent; default;
  end;

  TShapeKind = (skPoint, skSphere, skBox);

  { A shape with its variant data. }
  TShapeData = packed record
    Id: Cardinal;
    Origin: TPoint3;
    case Kind: TShapeKind of
      skPoint: ();
      skSphere: (Radius: Double);
      skBox: (Width, Height, Depth: Double;
              Rotated: Boolean);
  end;

  TColorValue = record
    case Integer of
      0: (Value: Cardinal);
      1: (B, G, R, A: Byte);
  end;

  TBounds = record
    Min, Max: TPoint3;
    function Contains(const P: TPoint3): Boolean;
    function Intersects(const Other: TBounds): Boolean;
    function Union(const Other: TBounds): TBounds;
    procedure Inflate(Amount: Double); overload;
    procedure Inflate(const Amount: TPoint3); overload;
    class function Empty: TBounds; static;
  end deprecated 'Use TBox3 instead';

  TBox3 = record
  strict private
    FMin, FMax: TPoint3;
    class var FUnitBox: TBox3;
  public
    class constructor CreateClass;
    constructor Create(const AMin, AMax: TPoint3);
    function Center: TPoint3;
    function Volume: Double;
    class property UnitBox: TBox3 read FUnitBox;
    property Min: TPoint3 read FMin;
    property Max: TPoint3 read FMax;
  end;

  TPoint3Helper = record helper for TPoint3
    function ToString: string;
    function DistanceTo(const Other: TPoint3): Double;
  end;

  TTransformFunc = function(const P: TPoint3): TPoint3;
  TPointArray = array of TPoint3;
  TMatrix3 = array[0..2, 0..2] of Double;

const
  Epsilon = 1E-9;
  Origin: TPoint3 = (X: 0; Y: 0; Z: 0);
  IdentityMatrix: TMatrix3 = ((1, 0, 0), (0, 1, 0), (0, 0, 1));
  AllAxes = [axX, axY, axZ];

function Distance(const A, B: TPoint3): Double;
function Lerp(const A, B: TPoint3; T: Double): TPoint3; overload;
function Lerp(A, B, T: Double): Double; overload;
function Centroid(const Points: array of TPoint3): TPoint3;
procedure Transform(var Points: TPointArray; Func: TTransformFunc);

implementation

function Distance(const A, B: TPoint3): Double;
begin
  Result := (A - B).Length;
end;

end.
