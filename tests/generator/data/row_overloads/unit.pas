unit Rows;
interface
type
  TShape = class
  public
    procedure Draw; overload;
    procedure Draw(Scale: Double); overload;
    procedure draw(A, B: Integer); overload;
  end;
function MakeCircle(R: Double): TShape; overload;
function MakeCircle(R, S: Double): TShape; overload;
implementation
end.
