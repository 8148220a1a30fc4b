unit Open;
interface
type
  TOpen = class(TObject)
  public
    procedure NeverClosed(A: Integer;
      B: Integer
