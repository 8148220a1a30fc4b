unit Shapes;

interface
type
  TShape = class(TComponent)
  private
    FColor: Integer;
    { colour cache
      kept for speed }
  protected
    procedure Paint; virtual; abstract;
  public
    constructor Create(AOwner: TComponent); override;
  published
    property Color: Integer read FColor write FColor;
    property OnClick;
  end;
procedure Register;
function MakeShape(Kind: Integer;
  Size: Integer): TShape;
implementation
