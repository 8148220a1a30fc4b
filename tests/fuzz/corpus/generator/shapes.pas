unit Shapes;

interface

uses Classes, Graphics;

type
  { A shape on a canvas }
  TShape = class(TComponent)
  private
    FWidth: Integer;
    FOnResize: TNotifyEvent;
  protected
    procedure Paint; virtual; abstract;
    function GetArea: Double;
  public
    constructor Create(AOwner: TComponent); override;
    destructor Destroy; override;
    procedure MoveBy(DX, DY: Integer); overload;
    procedure MoveBy(const P: TPoint); overload;
    property Area: Double read GetArea;
  published
    property Width: Integer read FWidth write FWidth default 10;
    property OnResize: TNotifyEvent read FOnResize write FOnResize;
    property Height;
  end;

  TCircle = class(TShape)
  public
    function Contains(X, Y: Integer;
      Tolerance: Double = 0.5): Boolean;
  end;

  TPlain = class
  end;

procedure Register;
function MakeShape(const Name: string): TShape;

implementation

procedure Register;
begin
end;

end.
