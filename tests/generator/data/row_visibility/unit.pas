unit Rows;
interface
type
  TSections = class(TPersistent)
  strict private
    procedure A;
  strict protected
    procedure B;
  Public
    procedure C;
  PRIVATE
    procedure D;
  public // what follows is public
    procedure E;
  published
    property F: Integer read FF;
  end;
implementation
end.
