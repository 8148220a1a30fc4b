unit Scv.Math.Matrix;

interface

uses
  System.SysUtils, System.Math;

type
  TVector<T> = record
  private
    FData: TArray<T>;
    function GetItem(Index: Integer): T;
    procedure SetItem(Index: Integer; const Value: T);
  public
    constructor Create(Size: Integer); overload;
    constructor Create(const Values: array of T); overload;
    function Size: Integer;
    property Items[Index: Integer]: T read GetItem write SetItem; default;
  end;

  TMatrix = record
  public type
    TRow = array of Double;
  private
    FRows, FCols: Integer;
    FData: array of TRow;
  public
    constructor Create(ARows, ACols: Integer);
    class function Identity(N: Integer): TMatrix; static;
    class function FromArray(const Values: array of Double; ACols: Integer): TMatrix; static;
    function Transpose: TMatrix;
    function Determinant: Double;
    function Inverse: TMatrix;
    function TryInverse(out Result: TMatrix): Boolean;
    class operator Add(const A, B: TMatrix): TMatrix;
    class operator Subtract(const A, B: TMatrix): TMatrix;
    class operator Multiply(const A, B: TMatrix): TMatrix; overload;
    class operator Multiply(const A: TMatrix; Factor: Double): TMatrix; overload;
    class operator Negative(const A: TMatrix): TMatrix;
    class operator Equal(const A, B: TMatrix): Boolean;
    class operator Explicit(const A: TMatrix): string;
    property Rows: Integer read FRows;
    property Cols: Integer read FCols;
  end;

  TComplex = record
    Re, Im: Double;
    class operator Implicit(const Value: Double): TComplex;
    class operator Add(const A, B: TComplex): TComplex;
    class operator Multiply(const A, B: TComplex): TComplex;
    function Abs: Double;
    function Conjugate: TComplex;
  end;

  EMatrixError = class(EMathError);
  ESingularMatrix = class(EMatrixError);
  EDimensionMismatch = class(EMatrixError)
  public
    constructor CreateDims(R1, C1, R2, C2: Integer);
  end;

  TMatrixFunc = reference to function(Row, Col: Integer; Value: Double): Double;
  TElementwise<T> = reference to function(const A, B: T): T;

const
  DefaultTolerance: Double = 1E-12;
  ComplexI: TComplex = (Re: 0; Im: 1);
  MaxDimension = 4096;

function Map(const M: TMatrix; const F: TMatrixFunc): TMatrix;
function Solve(const A: TMatrix; const B: TVector<Double>): TVector<Double>;
function Zip<T>(const A, B: TVector<T>; const F: TElementwise<T>): TVector<T>;

implementation

end.
