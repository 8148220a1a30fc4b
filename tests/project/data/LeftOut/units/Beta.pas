unit Beta;

interface

type
  TGone = class(TObject)
  public
    procedure Broken(A: Integer;
