unit Shapes;

interface

type
  TShape = class(TComponent)
  private
    FColor: Integer;
  public
    procedure Draw(Canvas: TCanvas); overload;
    procedure Draw(Canvas: TCanvas; Scale: Integer); overload;
  published
    property Color: Integer read FColor write FColor;
    property OnClick: TNotifyEvent read FOnClick write FOnClick;
    property Lines: TStrings read FLines write FLines;
  end;

  generic TShapeList<T> = class(TObject)
  public
    function First: T;
  end;

function MakeShape(Kind: Integer): TShape;

implementation

end.
