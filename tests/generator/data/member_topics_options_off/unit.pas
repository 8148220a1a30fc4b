unit Shapes;
interface
type
  TShape = class(TGraphicControl)
  public
    function Area(Scale: Integer;
    Exact: Boolean): Double; virtual; abstract;
  published
    property Width: Integer read FWidth write SetWidth;
    property OnResize: TNotifyEvent read FOnResize;
  end;
implementation
